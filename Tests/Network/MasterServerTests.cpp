// The master-server client against a master server on loopback that is written apart from it, in Python: a host
// registers, is listed, updates and leaves; a client queries; redirects, messages and packets from elsewhere.
#include "Objects/Component.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/MessageHandler.h"
#include "Platform/RealtimeClock.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ObjectTest.h"
#include "Tests/Support/SourceFolder.h"
#include "Web/Network/MasterServerInterface.h"
#include "Web/Network/NetworkManagerServices.h"
#include "Web/Network/PacketStream.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <gmock/gmock.h>

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

// The spawned process gets its environment as an explicit argument, and POSIX leaves it to the
// program to declare this variable.
extern char** environ;

namespace
{
constexpr std::uint32_t kLoopback = 0x7F000001;

// How long a test waits for what must happen, however busy the machine: a bound for a fault, not a time it needs.
constexpr std::chrono::seconds kPatience{60};

// Polls until `ready` answers true, and answers false after kPatience.
template <class Ready>
bool WaitFor(Ready ready)
{
    // The deadline runs on the steady clock and not on the engine's RealtimeClock, so a test that
    // holds real time still with HeldClock can still run out of patience here.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // The condition runs at least once and again after each sleep, before the deadline is looked
    // at. Callers rely on this: their conditions also do work, such as receiving packets or
    // ticking a client, and must be able to run many times.
    while (!ready())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The Python master server, spoken to through its standard input and heard through its standard output.
class LoopbackMasterServer
{
public:
    // Starts the script with its standard input and output on two pipes, then waits for it to
    // write the UDP port it took into a file. Checks here are EXPECT and not ASSERT, because
    // ASSERT returns from the function, which a constructor does not allow. If no port appears,
    // m_Port stays 0.
    LoopbackMasterServer()
    {
        // The process id keeps test programs that run side by side apart, and the counter keeps
        // apart the servers of one program, since some tests run two at once.
        const std::string portFile =
            "/tmp/velto-master-port-" + std::to_string(getpid()) + "-" + std::to_string(s_Count++);
        // A file left by an earlier process with the same id would be read as this server's port,
        // so it goes before the script starts.
        std::filesystem::remove(portFile);
        int input[2];
        int output[2];
        // With O_CLOEXEC a child does not inherit these descriptors, so a second server does not
        // hold the first one's pipes open. The copies that dup2 makes on 0 and 1 in the child do
        // not carry the flag and survive the exec.
        EXPECT_EQ(pipe2(input, O_CLOEXEC), 0);
        EXPECT_EQ(pipe2(output, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        const std::string script = (GetSourceFolder() / "Tests/Network/master_server.py").string();
        char* arguments[] = {const_cast<char*>("/usr/bin/python3"), const_cast<char*>(script.c_str()),
                             const_cast<char*>(portFile.c_str()), nullptr};
        EXPECT_EQ(posix_spawn(&m_Process, arguments[0], &actions, nullptr, arguments, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // The child has its own copies of these two ends. If the parent kept the write end of the
        // output pipe, reading would never reach end of file after the script exits.
        close(input[0]);
        close(output[1]);
        m_Input = input[1];
        m_Output = output[0];
        // A missing or still empty file makes the extraction fail and leaves m_Port at 0, which
        // means try again.
        WaitFor([&] {
            std::ifstream file(portFile);
            int port = 0;
            if (file >> port)
                m_Port = static_cast<std::uint16_t>(port);
            return m_Port != 0;
        });
        std::filesystem::remove(portFile);
    }

    // The order matters: the command needs the input pipe still open, and waitpid blocks until the
    // script has ended, so that no child process is left behind when the next test starts.
    ~LoopbackMasterServer()
    {
        Command("quit");
        close(m_Input);
        close(m_Output);
        int status = 0;
        waitpid(m_Process, &status, 0);
    }

    NetworkAddress GetAddress() const { return {kLoopback, m_Port}; }

    void Command(const std::string& line)
    {
        const std::string text = line + "\n";
        EXPECT_EQ(write(m_Input, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    // The lines it printed so far, without waiting.
    const std::vector<std::string>& Lines()
    {
        for (;;)
        {
            // The pipe is a blocking one, so a read with nothing in it would hang the test. A poll
            // with a timeout of 0 asks first.
            pollfd ready{m_Output, POLLIN, 0};
            if (poll(&ready, 1, 0) <= 0)
                break;
            char buffer[4096];
            const ssize_t count = read(m_Output, buffer, sizeof(buffer));
            // At end of file poll goes on reporting the pipe as ready, so a count of 0 must end
            // the loop as well as an error.
            if (count <= 0)
                break;
            m_Pending.append(buffer, static_cast<std::size_t>(count));
            // A read can stop in the middle of a line. The rest stays in m_Pending until its
            // newline comes: "upd" and then "ate 1\n" give the one line "update 1".
            for (std::size_t end; (end = m_Pending.find('\n')) != std::string::npos;)
            {
                m_Lines.push_back(m_Pending.substr(0, end));
                m_Pending.erase(0, end + 1);
            }
        }
        return m_Lines;
    }

    int Count(const std::string& start)
    {
        int count = 0;
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test. "query" counts queries for every game type, while "query Elsewhere"
        // counts those for one.
        for (const std::string& line : Lines())
            count += line.rfind(start, 0) == 0 ? 1 : 0;
        return count;
    }

private:
    static inline int s_Count = 0;
    pid_t m_Process = 0;
    int m_Input = -1;
    int m_Output = -1;
    std::uint16_t m_Port = 0;
    std::string m_Pending;
    std::vector<std::string> m_Lines;
};

// A game host's network manager: a peer that serves on a port of its own and hands on what the master server sends.
class LoopbackHost final : public NetworkManagerServices
{
public:
    // No port is chosen here. GetServerPort asks the peer for the one it got, and the tests
    // compare that number with the port in the host list.
    LoopbackHost()
    {
        EXPECT_TRUE(peer.Startup(8, 0, 10, 0));
        peer.SetMaximumIncomingConnections(4);
    }

    int GetDebugLevel() const override { return debugLevel; }
    bool IsServer() const override { return isServer; }
    NetworkPeer* GetPeer() override { return &peer; }
    int GetConnectionCount() const override { return connections; }
    int GetMaxConnections() const override { return 4; }
    bool GetUseNat() const override { return useNat; }
    int GetServerPort() const override { return peer.GetLocalPort(); }
    // Kept for the redirect test, which expects to find here the master server that the host was
    // moved away from.
    void SetMasterServerAddress(const NetworkAddress& address) override { oldMasterServer = address; }
    // Records the address whether or not it answers true, so a test can make the change fail and
    // still see which address was asked for.
    bool ChangeFacilitatorAddress(const NetworkAddress& address) override
    {
        facilitator = address;
        return facilitatorReachable;
    }

    // Plays the part of the network manager's receive loop: it empties the peer's queue and hands
    // on what comes from the master server, dropping the rest. The address is asked for again with
    // each packet, because a redirect handled in this loop changes it.
    void Pump(MasterServerInterface& masterServer)
    {
        while (std::optional<NetworkPacket> packet = peer.Receive())
        {
            if (packet->sender == masterServer.GetMasterServerAddress())
                masterServer.HandlePacket(*packet);
        }
    }

    NetworkPeer peer;
    int debugLevel = 2;
    bool isServer = true;
    bool useNat = false;
    bool facilitatorReachable = true;
    // The row sent to the master server counts the host itself as well: 1 connection is listed as
    // 2 players, and the 4 allowed connections as a limit of 5. A dedicated server leaves itself
    // out.
    int connections = 1;
    NetworkAddress oldMasterServer;
    NetworkAddress facilitator;
};

// Hears the master-server messages sent to every active game object.
class MasterServerListener final : public Component
{
    DECLARE_OBJECT_CLASS_WITH_ID(MasterServerListener, Component, ClassID{214}, false)

public:
    explicit MasterServerListener(MemoryLabel label) : Super(label) {}

    // One receiver serves the three messages and writes each down as its name and its number, for
    // example "OnMasterServerEvent 3", so that tests can compare both the order and the content as
    // plain text.
    static void InitializeClass()
    {
        for (const MessageDefinition* message :
             {&Messages::kOnMasterServerEvent, &Messages::kOnFailedToConnectToMasterServer,
              &Messages::kOnDisconnectedFromMasterServer})
            GetMessageHandler().RegisterReceiver(
                kClassID, *message, [](Object&, MessageID id, const MessageArgument& argument) {
                    s_Heard.push_back(std::string(GetMessageHandler().MessageIDToName(id)) + " " +
                                      std::to_string(argument.AsInt()));
                });
    }

    // Static, because the receiver has no use for the component it is called on. It therefore
    // outlives a test, and SetUp has to empty it.
    static inline std::vector<std::string> s_Heard;
};

// Holds real time still while it lives, moving only when the test moves it.
class HeldClock final : public RealtimeClock
{
public:
    // The clock is installed for the whole program by address, so this object must stay in place
    // while it lives. The destructor takes it out again.
    HeldClock() { SetRealtimeClock(this); }
    ~HeldClock() override { SetRealtimeClock(nullptr); }
    // A copy would take the clock out when it is destroyed, while the first one is still meant to
    // hold time.
    HeldClock(const HeldClock&) = delete;
    HeldClock& operator=(const HeldClock&) = delete;

    double GetSeconds() const override { return m_Seconds; }
    void Advance(double seconds) { m_Seconds += seconds; }

private:
    double m_Seconds = 1000.0;
};

// Gives each test a Python server of its own, a client pointed at it, and an active listener for
// script messages. As the server is new for every test, its row numbers start again at 1, which
// the expected lines rely on.
class MasterServerTest : public ObjectTest
{
protected:
    void RegisterTestClasses() override
    {
        RegisterObjectClass<MasterServerInterface>();
        RegisterObjectClass<MasterServerListener>({.initialize = MasterServerListener::InitializeClass});
    }

    void SetUp() override
    {
        ObjectTest::SetUp();
        MasterServerListener::s_Heard.clear();
        GameObject& listener = CreateGameObjectWithTransform("Listener");
        AddComponent(listener, MasterServerListener::kClassID);
        // The master-server messages go to active game objects, so without this the listener would
        // hear nothing.
        listener.Activate();
        client = CreateObject<MasterServerInterface>();
        client->SetMasterServerAddress(server.GetAddress());
    }

    void TearDown() override
    {
        // The host a test registered is a local of the test body and has been destroyed by now.
        // The pointer to it must be cleared before the base class takes the objects down.
        SetNetworkManagerServices(nullptr);
        ObjectTest::TearDown();
    }

    // Frames until `done`, or false after kPatience.
    bool RunUntil(const std::function<bool()>& done, LoopbackHost* host = nullptr)
    {
        return WaitFor([&] {
            if (host != nullptr)
                host->Pump(*client);
            client->OnAfterUpdate();
            return done();
        });
    }

    // The services must be set before the call, since RegisterHost refuses a client that has no
    // running host. Type and name are the same for all tests, and the comment tells the rows
    // apart.
    void Register(LoopbackHost& host, const std::string& comment)
    {
        SetNetworkManagerServices(&host);
        client->RegisterHost("Morik test", "Lounge", comment);
    }

    LoopbackMasterServer server;
    MasterServerInterface* client = nullptr;
};

TEST_F(MasterServerTest, AHostRegistersIsListedAndLeaves)
{
    LoopbackHost host;
    LogCapture log;
    Register(host, "open to all");
    // The identifier is -1 until the master server has answered the registration with the number
    // of the row.
    ASSERT_TRUE(RunUntil([&] { return client->GetHostIdentifier() != -1; }, &host));
    // The numbers are players and limit: 1 connection and the host make 2, and 4 allowed
    // connections and the host make 5.
    EXPECT_TRUE(log.Contains("Sent host registration to master server, registering a non-NAT assisted game as\n "
                             "\"Lounge\", 2, 5, not password protected, \"open to all\""));
    EXPECT_TRUE(log.Contains("Attempting to connect to master server at 127.0.0.1:" +
                             std::to_string(server.GetAddress().port)));
    EXPECT_TRUE(log.Contains("Received identifier 1 from master server"));
    EXPECT_THAT(MasterServerListener::s_Heard, ElementsAre("OnMasterServerEvent 3"));
    EXPECT_EQ(server.Count("update Morik test 1 'Lounge' 'open to all'"), 1);

    // A second client, with no host of its own, asks for the list.
    SetNetworkManagerServices(nullptr);
    MasterServerInterface* other = CreateObject<MasterServerInterface>();
    other->SetMasterServerAddress(server.GetAddress());
    other->QueryHostList("Morik test");
    const auto listed = [&] {
        other->OnAfterUpdate();
        return !other->GetHostList().empty();
    };
    ASSERT_TRUE(RunUntil(listed));
    const HostData& listedHost = other->GetHostList().front();
    EXPECT_EQ(listedHost.gameType, "Morik test");
    EXPECT_EQ(listedHost.gameName, "Lounge");
    EXPECT_EQ(listedHost.connectedPlayers, 2);
    EXPECT_EQ(listedHost.playerLimit, 5);
    EXPECT_EQ(listedHost.port, host.peer.GetLocalPort());
    EXPECT_EQ(listedHost.comment, "open to all");
    // The guid is the host's address and port as the master server saw them, written as text.
    EXPECT_EQ(listedHost.guid, "127.0.0.1:" + std::to_string(host.peer.GetLocalPort()));
    EXPECT_FALSE(listedHost.passwordProtected);
    EXPECT_EQ(listedHost.ip, GetInternalIPv4Addresses(10));
    EXPECT_THAT(MasterServerListener::s_Heard, ElementsAre("OnMasterServerEvent 3", "OnMasterServerEvent 4"));

    // The host leaves: the master server forgets it.
    host.peer.Shutdown(50);
    // Waits until the server has printed the goodbye. A query sent earlier could still be answered
    // with the old row.
    ASSERT_TRUE(RunUntil([&] { return server.Count("goodbye") == 1; }));
    other->QueryHostList("Morik test");
    // An empty list looks the same before and after the answer, so the list cannot be waited on.
    // The third message heard is the sign that the answer came: the first two were the
    // registration and the first list.
    ASSERT_TRUE(RunUntil([&] {
        other->OnAfterUpdate();
        return server.Count("query") == 2 && MasterServerListener::s_Heard.size() == 3;
    }));
    EXPECT_TRUE(other->GetHostList().empty());
}

TEST_F(MasterServerTest, UpdatesGoOutOnlyWhenTheRowChanges)
{
    // Real time stands still, so that the second registration falls within two seconds of the first however slow the
    // machine is.
    HeldClock clock;
    LoopbackHost host;
    Register(host, "first");
    // A registration while one waits for its connection changes nothing.
    client->RegisterHost("Morik test", "Lounge", "early");
    // The row that arrives carries the comment "first", not "early", as the counts below confirm.
    ASSERT_TRUE(RunUntil([&] { return client->GetHostIdentifier() != -1; }, &host));
    // A second registration within two seconds, and an update of the same row, send nothing: the next update to
    // arrive is the changed row.
    client->RegisterHost("Morik test", "Lounge", "second");
    client->SendHostUpdate();
    // Three connections and the host give the 4 in the expected row. The 0 after it turns to 1
    // once a password is set.
    host.connections = 3;
    client->SendHostUpdate();
    ASSERT_TRUE(RunUntil([&] { return server.Count("update") == 2; }, &host));
    EXPECT_THAT(server.Lines(), Contains("update Morik test 1 'Lounge' 'first' 4 0"));
    // Two updates in all, and both begin with 'first': had the registration with "second" been
    // taken, one of them would carry that comment instead.
    EXPECT_EQ(server.Count("update Morik test 1 'Lounge' 'first'"), 2) << testing::PrintToString(server.Lines());
    // A password for the host's peer changes the row.
    host.peer.SetIncomingPassword("encore");
    client->SendHostUpdate();
    ASSERT_TRUE(RunUntil([&] { return server.Count("update") == 3; }, &host));
    EXPECT_THAT(server.Lines(), Contains("update Morik test 1 'Lounge' 'first' 4 1"));

    // Told that its connection was lost, a host says so only in the log and sends what changed at once.
    LogCapture log;
    MasterServerListener::s_Heard.clear();
    host.connections = 2;
    // The packet is put in by hand, and the real connection is still open. That is why the changed
    // row, now 3 players, can go out at once.
    client->HandlePacket({server.GetAddress(), {20}});
    EXPECT_TRUE(log.Contains("Lost connection to master server, reconnecting and resending host info"));
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
    EXPECT_THAT(MasterServerListener::s_Heard, testing::IsEmpty());
    ASSERT_TRUE(RunUntil([&] { return server.Count("update") == 4; }, &host));
    EXPECT_THAT(server.Lines(), Contains("update Morik test 1 'Lounge' 'first' 3 1"));

    // Later registrations send only a row that changed.
    clock.Advance(3.0);
    client->RegisterHost("Morik test", "Lounge", "first");
    clock.Advance(3.0);
    client->RegisterHost("Morik test", "Lounge", "third");
    ASSERT_TRUE(RunUntil([&] { return server.Count("update") == 5; }, &host));
    // A registration with a changed row gets a new row number, 2, where an update would have kept
    // number 1.
    EXPECT_THAT(server.Lines(), Contains("update Morik test 2 'Lounge' 'third' 3 1"));
    // The row with 3 players and a password was already sent after the lost connection. A count of
    // 1 shows that registering it again sent nothing.
    EXPECT_EQ(server.Count("update Morik test 1 'Lounge' 'first' 3 1"), 1) << testing::PrintToString(server.Lines());
}

TEST_F(MasterServerTest, TheFrameTickUpdatesTheHostAndLetsAnIdleQueryPeerGo)
{
    HeldClock clock;
    LoopbackHost host;
    Register(host, "ticked");
    ASSERT_TRUE(RunUntil([&] { return client->GetHostIdentifier() != -1; }, &host));
    LogCapture log;
    const auto updated = [&] { return log.Contains("Sent host update to master server with identifier 1"); };

    // Updates go out by themselves once more than the update rate has passed, and only while the rate is above 0.
    host.connections = 3;
    // The rate starts at 10 seconds and the comparison is strict: at exactly 10.0 nothing goes
    // out, and at 10.00001 the update does. The held clock is what makes so fine a step possible.
    clock.Advance(10.0);
    client->OnAfterUpdate();
    EXPECT_FALSE(updated());
    clock.Advance(1e-5);
    client->OnAfterUpdate();
    EXPECT_TRUE(updated());
    ASSERT_TRUE(RunUntil([&] { return server.Count("update") == 2; }, &host));
    EXPECT_THAT(server.Lines(), Contains("update Morik test 1 'Lounge' 'ticked' 4 0"));

    // A dedicated server does not count itself among the players or in the limit.
    log.Clear();
    // With 3 connections the row falls from 4 players to 3, so the row differs from the last one
    // and is sent.
    client->SetDedicatedServer(true);
    client->SendHostUpdate();
    EXPECT_TRUE(updated());
    ASSERT_TRUE(RunUntil([&] { return server.Count("update") == 3; }, &host));
    EXPECT_THAT(server.Lines(), Contains("update Morik test 1 'Lounge' 'ticked' 3 0"));

    log.Clear();
    client->SetUpdateRate(0);
    // The row has to differ from the one last sent. Otherwise the silence that follows could come
    // from the unchanged row and not from the rate of 0.
    host.connections = 2;
    clock.Advance(100.0);
    client->OnAfterUpdate();
    EXPECT_FALSE(updated());

    // Nor once the master server could not be reached, nor for a game whose name has a single letter.
    const auto anyUpdate = [&] { return log.Contains("Sent host update"); };
    client->SetUpdateRate(10);
    // Packet 15 reports that connecting failed. It stops the timed updates, though 11 seconds are
    // more than the rate of 10.
    client->HandlePacket({server.GetAddress(), {15}});
    clock.Advance(11.0);
    client->OnAfterUpdate();
    EXPECT_FALSE(anyUpdate());
    // The registration itself is still sent for a name of one letter. What stays away is the timed
    // update, even after the connection count changes.
    client->RegisterHost("Morik test", "L", "ticked");
    EXPECT_TRUE(log.Contains("Sent host registration"));
    host.connections = 3;
    clock.Advance(11.0);
    client->OnAfterUpdate();
    EXPECT_FALSE(anyUpdate());

    // A registered host that also queried keeps its own peer after the 20 seconds.
    client->QueryHostList("Morik test");
    ASSERT_TRUE(RunUntil([&] { return !client->GetHostList().empty(); }, &host));
    clock.Advance(21.0);
    client->OnAfterUpdate();
    EXPECT_TRUE(client->GetPeer().IsActive());

    // A client that only queried keeps its peer for 20 seconds after its last query, then lets it go.
    SetNetworkManagerServices(nullptr);
    MasterServerInterface* other = CreateObject<MasterServerInterface>();
    other->SetMasterServerAddress(server.GetAddress());
    other->QueryHostList("Morik test");
    ASSERT_TRUE(RunUntil([&] {
        other->OnAfterUpdate();
        return !other->GetHostList().empty();
    }));
    // Exactly 20 seconds still keeps the peer, and the smallest step beyond lets it go.
    clock.Advance(20.0);
    other->OnAfterUpdate();
    EXPECT_TRUE(other->GetPeer().IsActive());
    clock.Advance(1e-5);
    other->OnAfterUpdate();
    EXPECT_FALSE(other->GetPeer().IsActive());
}

// A query that waits for its connection keeps the peer past the 20 seconds, until the master server ends the wait.
// What other senders say is not heeded.
TEST_F(MasterServerTest, AWaitingQueryKeepsItsPeerUntilTheMasterServerEndsTheWait)
{
    HeldClock clock;
    // The tests start no server on this port, so the query stays waiting for its connection unless
    // a packet is put in by hand.
    const NetworkAddress silent{kLoopback, 1};
    struct Case
    {
        NetworkAddress sender;
        std::uint8_t id; // 0 for no packet
        bool keepsPeer;
    };
    // The first row has no packet: the query still waits, and the peer outlives the 21 seconds.
    // Packets 15, 16, 19 and 20 from the master server's address end the wait, so the next tick
    // finds an idle peer. In the last row packet 15 comes from port 2 instead of port 1 and
    // changes nothing.
    const Case cases[] = {
        {silent, 0, true},   {silent, 15, false}, {silent, 16, false},
        {silent, 19, false}, {silent, 20, false}, {{kLoopback, 2}, 15, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.id));
        // The wait belongs to the client, so each case needs a new one.
        client = CreateObject<MasterServerInterface>();
        client->SetMasterServerAddress(silent);
        client->QueryHostList("Morik test");
        if (c.id != 0)
            client->HandlePacket({c.sender, {c.id}});
        clock.Advance(21.0);
        client->OnAfterUpdate();
        EXPECT_EQ(client->GetPeer().IsActive(), c.keepsPeer);
    }
}

// Informational lines need a debug level above 0, the registration summary one above 1; the last host here asks for
// the help of NAT.
TEST_F(MasterServerTest, WhatIsLoggedFollowsTheDebugLevel)
{
    const HeldClock clock;
    // Each line of the log stands with the lowest debug level that shows it. At level 0 none may
    // appear, at level 1 all but the registration summary, and at level 2 the whole table.
    const std::pair<const char*, int> lines[] = {
        {"Attempting to connect to master server at ", 1},
        {"Connected to master server at ", 1},
        {"Sent host registration to master server, registering a ", 2},
        {"Received identifier ", 1},
        {"Sent host update to master server with identifier ", 1},
        {"Incoming host list query response from master server.", 1},
        {"Disconnected from master server", 1},
    };
    for (const int level : {0, 1, 2})
    {
        SCOPED_TRACE(level);
        LoopbackHost host;
        host.debugLevel = level;
        host.useNat = level == 2;
        client = CreateObject<MasterServerInterface>();
        client->SetMasterServerAddress(server.GetAddress());
        LogCapture log;
        Register(host, "");
        ASSERT_TRUE(RunUntil([&] { return client->GetHostIdentifier() != -1; }, &host));
        host.connections = 2;
        client->SendHostUpdate();
        client->QueryHostList("Morik test");
        // The server is shared by the three rounds and may still list the host of an earlier one,
        // so a row counts only when its port is that of the present host.
        const auto listed = [&] {
            return std::ranges::any_of(client->GetHostList(),
                                       [&](const HostData& h) { return h.port == host.peer.GetLocalPort(); });
        };
        ASSERT_TRUE(RunUntil(listed, &host));
        // Put in by hand to bring out the last line of the table, the one about the disconnection.
        client->HandlePacket({server.GetAddress(), {19}});

        for (const auto& [line, lowest] : lines)
            EXPECT_EQ(log.Contains(line), level >= lowest) << line;
        EXPECT_EQ(log.Contains("registering a NAT assisted game as\n \"Lounge\""), level == 2);
        EXPECT_THAT(log.Errors(), testing::IsEmpty());
        for (const HostData& listedHost : client->GetHostList())
        {
            if (listedHost.port == host.peer.GetLocalPort())
            {
                EXPECT_EQ(listedHost.useNat, level == 2 ? 1 : 0);
            }
        }
    }
}

// The master server that never answers with an identifier: each update asks for a row of its own.
TEST_F(MasterServerTest, AnUpdateBeforeAnyIdentifierAsksForANewRow)
{
    const HeldClock clock;
    server.Command("no-identifiers");
    // Commands come through the pipe and registrations through a socket, so their order is not
    // given. Without this wait the server could still answer the registration with an identifier.
    ASSERT_TRUE(RunUntil([&] { return server.Count("done no-identifiers") == 1; }));
    LoopbackHost host;
    LogCapture log;
    Register(host, "");
    ASSERT_TRUE(RunUntil([&] { return server.Count("update") == 1; }, &host));
    host.connections = 3;
    client->SendHostUpdate();
    ASSERT_TRUE(RunUntil([&] { return server.Count("update") == 2; }, &host));
    EXPECT_TRUE(log.Contains("Sent new host update to master server"));
    // The 2 is a new row number. The client still holds -1, so it cannot name the row that its
    // registration made.
    EXPECT_THAT(server.Lines(), Contains("update Morik test 2 'Lounge' '' 4 0"));
    EXPECT_EQ(client->GetHostIdentifier(), -1);
}

TEST_F(MasterServerTest, WhatTheKitAndTheMasterServerSayIsLoggedAndToldToScripts)
{
    struct Case
    {
        std::uint8_t id;
        const char* error; // the error logged, or null for none
        const char* heard; // the message every active game object hears, or null for none
    };
    // No host is registered here, so packet 20 is an error that scripts hear about, whereas a
    // registered host only logs it and reconnects. Packet 19 is told to scripts without an error.
    // The last three are logged as errors but told to no script, and 99 stands for a number the
    // client does not know.
    const Case cases[] = {
        {15, "Failed to connect to master server at 127.0.0.1:", "OnFailedToConnectToMasterServer 15"},
        {16,
         "Already connected to the master server, the server probably hasn't cleaned up because of an abrupt "
         "disconnection.",
         "OnFailedToConnectToMasterServer 16"},
        {19, nullptr, "OnDisconnectedFromMasterServer 19"},
        {20, "Connection with master server lost", "OnDisconnectedFromMasterServer 20"},
        {22, "Temporarily banned from the master server", "OnFailedToConnectToMasterServer 22"},
        {79, "Unkown game type", nullptr},
        {80, "Incorrect master server password", nullptr},
        {99, "Unknown message from master server (127.0.0.1:", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.id));
        MasterServerListener::s_Heard.clear();
        LogCapture log;
        // The sender must be the master server's own address, as packets from other senders are
        // ignored.
        client->HandlePacket({server.GetAddress(), {c.id}});
        if (c.error != nullptr)
            EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr(c.error)));
        else
            EXPECT_THAT(log.Errors(), testing::IsEmpty());
        if (c.heard != nullptr)
            EXPECT_THAT(MasterServerListener::s_Heard, ElementsAre(c.heard));
        else
            EXPECT_THAT(MasterServerListener::s_Heard, testing::IsEmpty());
    }
}

TEST_F(MasterServerTest, TwoQueriesBeforeTheConnectionSendOne)
{
    LoopbackHost host;
    Register(host, "");
    ASSERT_TRUE(RunUntil([&] { return client->GetHostIdentifier() != -1; }, &host));
    SetNetworkManagerServices(nullptr);
    MasterServerInterface* other = CreateObject<MasterServerInterface>();
    other->SetMasterServerAddress(server.GetAddress());
    other->QueryHostList("Morik test");
    // The first query still waits for its connection, so this one is dropped, and the game type
    // asked for stays "Morik test".
    other->QueryHostList("Elsewhere");
    ASSERT_TRUE(RunUntil([&] {
        other->OnAfterUpdate();
        return other->GetHostList().size() == 1;
    }));
    // A third query on the open connection: once its answer is heard, the server has printed every query before it.
    const std::size_t heard = MasterServerListener::s_Heard.size();
    other->QueryHostList("Morik test");
    ASSERT_TRUE(RunUntil([&] {
        other->OnAfterUpdate();
        return MasterServerListener::s_Heard.size() > heard;
    }));
    // The two are the first query and the third. The server prints lines in order, so a query for
    // "Elsewhere" would have been seen by now.
    EXPECT_EQ(server.Count("query"), 2) << testing::PrintToString(server.Lines());
    EXPECT_EQ(server.Count("query Elsewhere"), 0);

    // Its one connection taken, the query peer cannot reach a second master server.
    LoopbackMasterServer second;
    LogCapture log;
    MasterServerListener::s_Heard.clear();
    // The query peer still holds its connection to the first server. The failure is logged, but
    // scripts are not told of it.
    other->SetMasterServerAddress(second.GetAddress());
    other->QueryHostList("Morik test");
    EXPECT_THAT(log.Errors(),
                ElementsAre("Internal error while connecting to master server. Too many connected peers."));
    EXPECT_THAT(MasterServerListener::s_Heard, testing::IsEmpty());
}

TEST_F(MasterServerTest, AnAddressCellOfTwentyBytesGivesAHostWithoutAddressesAndAnEmptyOneNoHost)
{
    // The number is the size in bytes of the row's address cell. Addresses lie in slots of 16
    // bytes, so 20 is not a whole number of slots.
    server.Command("row Odd 0");
    server.Command("row Odd 20");
    server.Command("row Odd 16 unseen");
    server.Command("row Odd 16 nameless");
    // All four rows must be in place before the query, or a short list would prove nothing.
    ASSERT_TRUE(RunUntil([&] { return server.Count("done row") == 4; }));
    LogCapture log;
    client->QueryHostList("Odd");
    ASSERT_TRUE(RunUntil([&] { return !client->GetHostList().empty(); }));
    // Of the four rows only the one with 20 bytes becomes a host. It keeps its name but has no
    // addresses.
    ASSERT_EQ(client->GetHostList().size(), 1u);
    EXPECT_TRUE(client->GetHostList().front().ip.empty());
    EXPECT_EQ(client->GetHostList().front().gameName, "odd");
    EXPECT_TRUE(log.Contains("Malformed data inside IP information packet. Size was 20.000000"));
    EXPECT_TRUE(log.Contains("Received malformed data in the host list from the master server"));
}

TEST_F(MasterServerTest, MessagesRedirectsAndPacketsFromElsewhere)
{
    LoopbackHost host;
    Register(host, "");
    ASSERT_TRUE(RunUntil([&] { return client->GetHostIdentifier() != -1; }, &host));
    LogCapture log;
    // An identifier from another socket, a message whose length runs past its end, then a real message.
    server.Command("identifier 99");
    server.Command("message-length 5000");
    server.Command("message");
    server.Command("message Welcome back");
    // The real message was sent last, so once it is logged the three before it have had their
    // turn.
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Message from master server: Welcome back"); }, &host));
    // The 99 came from another socket, and Pump hands on only what comes from the master server's
    // address.
    EXPECT_EQ(client->GetHostIdentifier(), 1);
    // A single entry in the log: neither the overlong message nor the empty one left a line.
    EXPECT_EQ(log.Messages().size(), 1u) << testing::PrintToString(log.Messages());

    // Redirected to a second master server, the host registers there.
    LoopbackMasterServer second;
    const NetworkAddress first = server.GetAddress();
    // Makes the host refuse the new facilitator. The error is logged, and the redirect must go
    // through all the same.
    host.facilitatorReachable = false;
    log.Clear();
    server.Command("redirect 127.0.0.1 " + std::to_string(second.GetAddress().port));
    ASSERT_TRUE(RunUntil([&] { return second.Count("update") == 1; }, &host));
    EXPECT_THAT(log.Errors(), ElementsAre("Internal problem connecting to new facilitator address"));
    EXPECT_TRUE(log.Contains("Changing facilitator location to 127.0.0.1:50005"));
    ASSERT_TRUE(RunUntil([&] { return server.Count("goodbye") == 1; }, &host));
    EXPECT_EQ(client->GetMasterServerAddress(), second.GetAddress());
    // The host was told the address of the first server, while the client already points at the
    // second.
    EXPECT_EQ(host.oldMasterServer, first);
    EXPECT_EQ(host.facilitator, (NetworkAddress{kLoopback, 50005}));
    EXPECT_TRUE(log.Contains("Redirecting master server host updates to 127.0.0.1:" +
                             std::to_string(second.GetAddress().port)));
}

TEST_F(MasterServerTest, ARedirectedQueryIsAskedAgainOfTheNewMasterServer)
{
    LoopbackMasterServer second;
    LogCapture log;
    client->QueryHostList("Morik test");
    // The first server must have heard from the client before it is told to redirect.
    ASSERT_TRUE(RunUntil([&] { return server.Count("query Morik test") == 1; }));
    server.Command("redirect 127.0.0.1 " + std::to_string(second.GetAddress().port));
    ASSERT_TRUE(RunUntil([&] { return second.Count("query Morik test") == 1; }));
    EXPECT_EQ(client->GetMasterServerAddress(), second.GetAddress());
    EXPECT_TRUE(log.Contains("Redirecting master server host list queries to 127.0.0.1:" +
                             std::to_string(second.GetAddress().port)));
    EXPECT_TRUE(log.Contains("Changing facilitator location to 127.0.0.1:50005"));
}

TEST_F(MasterServerTest, RefusalsAndNoMasterServer)
{
    LogCapture log;
    // The checks run in a fixed order, type, then name, then a running host, and the first that
    // fails ends the call. They give events 0, 1 and 2. The empty query at the end logs an error
    // but sends scripts nothing, hence three messages for four calls.
    client->RegisterHost("", "Lounge", "");
    client->RegisterHost("Morik test", "", "");
    client->RegisterHost("Morik test", "Lounge", "");
    client->QueryHostList("");
    EXPECT_THAT(log.Errors(), ElementsAre("Empty game type given during host registration, aborting",
                                          "Empty game name given during host registration, aborting",
                                          "It's not possible to register a host until it is running.",
                                          "Empty game type given in QueryHostList(), aborting query."));
    EXPECT_THAT(MasterServerListener::s_Heard,
                ElementsAre("OnMasterServerEvent 0", "OnMasterServerEvent 1", "OnMasterServerEvent 2"));

    // With no address and no host name set, nothing is sent anywhere.
    log.Clear();
    // An address of 0 counts as unset, and the client then looks for a host name in the
    // environment. With neither, the query fails with -3; a registration in the same state fails
    // with -5, as the end of this test shows.
    client->SetMasterServerAddress({0, MasterServerInterface::kDefaultPort});
    client->QueryHostList("Morik test");
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("Cannot resolve master server address"),
                                          "Internal error while attempting to connect to master server."));
    EXPECT_EQ(MasterServerListener::s_Heard.back(), "OnFailedToConnectToMasterServer -3");
    EXPECT_EQ(server.Count("connect"), 0);

    // An unset address is looked up from the host name of the setting.
    log.Clear();
    setenv("VELTO_MASTER_SERVER", "localhost", 1);
    client->SetMasterServerAddress({0, server.GetAddress().port});
    client->QueryHostList("Morik test");
    // Removed straight after the lookup, because the environment belongs to the whole program and
    // the registration below depends on finding no name.
    unsetenv("VELTO_MASTER_SERVER");
    // The lookup fills in the address and keeps the port that was set.
    EXPECT_EQ(client->GetMasterServerAddress(), server.GetAddress());
    EXPECT_THAT(log.Errors(), testing::IsEmpty());

    // A host that does not serve may not register; one with no address for the master server cannot connect.
    log.Clear();
    MasterServerListener::s_Heard.clear();
    LoopbackHost host;
    host.isServer = false;
    SetNetworkManagerServices(&host);
    client->RegisterHost("Morik test", "Lounge", "");
    host.isServer = true;
    client->SetMasterServerAddress({0, server.GetAddress().port});
    client->RegisterHost("Morik test", "Lounge", "");
    EXPECT_THAT(log.Errors(), ElementsAre("It's not possible to register a host until it is running.",
                                          HasSubstr("Cannot resolve master server address"),
                                          "Internal error while attempting to connect to master server\n"));
    EXPECT_THAT(MasterServerListener::s_Heard,
                ElementsAre("OnMasterServerEvent 2", "OnFailedToConnectToMasterServer -5"));
}

// With every file descriptor taken, the query's own peer cannot start.
TEST_F(MasterServerTest, AQueryWhosePeerCannotStartTellsScripts)
{
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    rlimit none = limit;
    // Only the soft limit is lowered, so the process may raise it again without special rights.
    // Descriptors already open, such as the pipes to the server, go on working; opening a new one
    // fails.
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    client->QueryHostList("Morik test");
    // Put back before anything is checked, since whatever opens a file or a socket would fail
    // until then.
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);

    EXPECT_THAT(MasterServerListener::s_Heard, ElementsAre("OnFailedToConnectToMasterServer -2"));
    EXPECT_FALSE(client->GetPeer().IsActive());
}

TEST_F(MasterServerTest, ThePlayersShutdownResetsTheClient)
{
    const HeldClock clock;
    LoopbackHost host;
    Register(host, "");
    ASSERT_TRUE(RunUntil([&] { return client->GetHostIdentifier() != -1; }, &host));
    client->QueryHostList("Morik test");
    ASSERT_TRUE(RunUntil([&] { return !client->GetHostList().empty(); }, &host));
    // Both settings are moved off their defaults, so that the values after the reset, 10 and
    // false, show that it took place.
    client->SetUpdateRate(3);
    client->SetDedicatedServer(true);

    client->OnQuitRequested();
    EXPECT_EQ(client->GetUpdateRate(), 10);
    EXPECT_FALSE(client->GetDedicatedServer());
    EXPECT_EQ(client->GetHostIdentifier(), -1);
    EXPECT_TRUE(client->GetHostList().empty());
    EXPECT_EQ(client->GetMasterServerAddress(), (NetworkAddress{0, 23466}));
    EXPECT_FALSE(client->GetPeer().IsActive());

    // A query that was waiting for its connection is forgotten with the rest.
    SetNetworkManagerServices(nullptr);
    client->SetMasterServerAddress({kLoopback, 1});
    client->QueryHostList("Morik test");
    client->OnQuitRequested();
    client->SetMasterServerAddress(server.GetAddress());
    client->QueryHostList("Morik test");
    // The two are the query at the start of the test and the last one. The query for port 1 no
    // longer waits, so it does not hold back the new one.
    ASSERT_TRUE(RunUntil([&] { return server.Count("query") == 2; }));
}

TEST(InternalAddressesTest, TheLoopbackAddressIsLeftOutAndTheLimitHeld)
{
    EXPECT_THAT(GetInternalIPv4Addresses(10), testing::Not(Contains("127.0.0.1")));
    EXPECT_THAT(GetInternalIPv4Addresses(0), testing::IsEmpty());
}

TEST(NetworkPeerTest, ForeignShortAndLongDatagramsAreDropped)
{
    NetworkPeer listener;
    ASSERT_TRUE(listener.Startup(2, 0, 5, 0));
    listener.SetMaximumIncomingConnections(2);
    // A bare socket, so that the test can write the datagrams byte by byte: the letters VN, a byte
    // for the kind, then the data.
    const int sender = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(kLoopback);
    to.sin_port = htons(listener.GetLocalPort());
    const auto send = [&](const std::string& bytes) {
        sendto(sender, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
    };
    // Data and goodbyes from a peer with no connection, and a foreign protocol.
    send(std::string("VN\x09\x4e"
                     "data",
                     8));
    send(std::string("VN\x06", 3));
    send("GET / HTTP/1.0\r\n\r\n");
    // The same socket connects, so that its last datagram is heard; what it sent before must not be.
    send(std::string("VN\x01", 3));
    // Bounds each recv, so that a missing answer fails the test where it would otherwise hang.
    timeval patience{static_cast<time_t>(kPatience.count()), 0};
    setsockopt(sender, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
    char answer[16];
    ASSERT_EQ(recv(sender, answer, sizeof(answer), 0), 3);
    ASSERT_EQ(std::string(answer, 3), std::string("VN\x02", 3));
    EXPECT_EQ(listener.GetConnectionCount(), 1);
    // A request again, as when the answer was lost, is accepted again on the same connection.
    send(std::string("VN\x01", 3));
    // The listener's pings may come first on a slow machine.
    std::string again;
    // Passes over pings, at most ten datagrams in all. An answer other than a ping ends the loop
    // and is checked below.
    for (int datagram = 0; datagram < 10 && (again.empty() || again == std::string("VN\x07", 3)); ++datagram)
    {
        const ssize_t received = recv(sender, answer, sizeof(answer), 0);
        ASSERT_GT(received, 0);
        again.assign(answer, static_cast<std::size_t>(received));
    }
    EXPECT_EQ(again, std::string("VN\x02", 3));
    EXPECT_EQ(listener.GetConnectionCount(), 1);
    // Connected now: a header alone and a datagram too long, then a marker.
    send("VN");
    send("VN\x09" + std::string(NetworkPeer::kLargestPacket + 10, 'x'));
    send(std::string("VN\x09\x4f"
                     "marker",
                     10));
    std::optional<NetworkPacket> first;
    ASSERT_TRUE(WaitFor([&] { return (first = listener.Receive()).has_value(); }));
    // The three header bytes are gone, and the data starts with the packet id. As this is the
    // first packet the listener hands out, none of the datagrams before it got through.
    EXPECT_EQ(std::string(first->data.begin(), first->data.end()), "\x4fmarker");
    EXPECT_FALSE(listener.Receive().has_value());
    close(sender);

    // A peer that connects is heard.
    NetworkPeer talker;
    ASSERT_TRUE(talker.Startup(1, 0, 5, 0));
    const NetworkAddress address{kLoopback, listener.GetLocalPort()};
    ASSERT_TRUE(talker.Connect(address, "", 12, 50));
    ASSERT_TRUE(WaitFor([&] { return talker.IsConnected(address); }));
    // The accepted packet must already be in the queue when IsConnected answers true, as it is
    // asked for only once here.
    const std::optional<NetworkPacket> accepted = talker.Receive();
    ASSERT_TRUE(accepted.has_value());
    EXPECT_EQ(accepted->data, std::vector<std::uint8_t>{PacketID::kConnectionAccepted});
    const std::vector<std::uint8_t> hello = {PacketID::kFirstUserPacket, 1, 2, 3};
    ASSERT_TRUE(talker.Send(hello, address));
    std::optional<NetworkPacket> heard;
    ASSERT_TRUE(WaitFor([&] { return (heard = listener.Receive()).has_value(); }));
    EXPECT_EQ(heard->data, hello);
    EXPECT_FALSE(talker.Connect(address, "", 12, 50)) << "one connection is all it may have";
}

TEST(NetworkPeerTest, AnUnansweredConnectionFailsAfterItsAttempts)
{
    NetworkPeer talker;
    ASSERT_TRUE(talker.Startup(1, 0, 5, 0));
    // A port where nobody answers.
    const int silent = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(kLoopback);
    socklen_t length = sizeof(local);
    ASSERT_EQ(bind(silent, reinterpret_cast<const sockaddr*>(&local), sizeof(local)), 0);
    // The port was left at 0, so the system picked one, and this call reads back which.
    ASSERT_EQ(getsockname(silent, reinterpret_cast<sockaddr*>(&local), &length), 0);
    const NetworkAddress address{kLoopback, ntohs(local.sin_port)};
    ASSERT_TRUE(talker.Connect(address, "", 3, 20));
    std::optional<NetworkPacket> packet;
    ASSERT_TRUE(WaitFor([&] { return (packet = talker.Receive()).has_value(); }));
    EXPECT_EQ(packet->data, std::vector<std::uint8_t>{PacketID::kConnectionAttemptFailed});
    // An address of 0 is refused at once by the return value, with no attempts made.
    EXPECT_FALSE(talker.Connect({0, 23466}, "", 3, 20)) << "nowhere to send to";
    close(silent);
}

TEST(NetworkPeerTest, EachRefusalReachesTheConnectingSideAsItsOwnPacket)
{
    // Attempts far apart: an unanswered connection would fail only after the patience of the test.
    constexpr int kAttempts = 100;
    constexpr int kIntervalMs = 1000;
    // Answers an empty vector when nothing came in time, which matches none of the expected
    // packets.
    const auto nextPacket = [](NetworkPeer& peer) {
        std::optional<NetworkPacket> packet;
        WaitFor([&] { return (packet = peer.Receive()).has_value(); });
        return packet.has_value() ? packet->data : std::vector<std::uint8_t>{};
    };
    NetworkPeer listener;
    ASSERT_TRUE(listener.Startup(4, 0, 5, 0));
    listener.SetMaximumIncomingConnections(1);
    listener.SetIncomingPassword("secret");
    const NetworkAddress address{kLoopback, listener.GetLocalPort()};
    NetworkPeer first;
    NetworkPeer second;
    ASSERT_TRUE(first.Startup(1, 0, 5, 0));
    ASSERT_TRUE(second.Startup(1, 0, 5, 0));
    ASSERT_TRUE(first.Connect(address, "guess", kAttempts, kIntervalMs));
    EXPECT_EQ(nextPacket(first), std::vector<std::uint8_t>{PacketID::kConnectionAttemptFailed});
    EXPECT_FALSE(first.IsConnected(address));
    // The same peer, allowed one connection, can try again: the refused attempt no longer takes up
    // its place.
    ASSERT_TRUE(first.Connect(address, "secret", kAttempts, kIntervalMs));
    EXPECT_EQ(nextPacket(first), std::vector<std::uint8_t>{PacketID::kConnectionAccepted});
    // The one incoming place is taken.
    ASSERT_TRUE(second.Connect(address, "secret", kAttempts, kIntervalMs));
    EXPECT_EQ(nextPacket(second), std::vector<std::uint8_t>{PacketID::kNoFreeIncomingConnections});
    EXPECT_EQ(listener.GetConnectionCount(), 1);

    // A far side that says it is banned or already connected.
    const int refuser = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(kLoopback);
    socklen_t length = sizeof(local);
    ASSERT_EQ(bind(refuser, reinterpret_cast<const sockaddr*>(&local), sizeof(local)), 0);
    ASSERT_EQ(getsockname(refuser, reinterpret_cast<sockaddr*>(&local), &length), 0);
    timeval patience{static_cast<time_t>(kPatience.count()), 0};
    setsockopt(refuser, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
    const NetworkAddress refuserAddress{kLoopback, ntohs(local.sin_port)};
    // Each pair holds the raw answer that the far side gives and the packet id that the connecting
    // side must hand out for it.
    for (const auto& [answer, packet] : {std::pair{std::string("VN\x04", 3), PacketID::kBanned},
                                         std::pair{std::string("VN\x03", 3), PacketID::kAlreadyConnected}})
    {
        NetworkPeer talker;
        ASSERT_TRUE(talker.Startup(1, 0, 5, 0));
        ASSERT_TRUE(talker.Connect(refuserAddress, "", kAttempts, kIntervalMs));
        char request[64];
        sockaddr_in from{};
        socklen_t fromLength = sizeof(from);
        // The request must be read first, since it tells the port the talker sends from, and the
        // answer has to go there.
        ASSERT_GE(recvfrom(refuser, request, sizeof(request), 0, reinterpret_cast<sockaddr*>(&from), &fromLength), 3);
        sendto(refuser, answer.data(), answer.size(), 0, reinterpret_cast<const sockaddr*>(&from), fromLength);
        EXPECT_EQ(nextPacket(talker), std::vector<std::uint8_t>{packet});
        EXPECT_FALSE(talker.IsConnected(refuserAddress));
    }
    close(refuser);
}

TEST(NetworkPeerTest, AConnectionThatFallsSilentIsLost)
{
    // A listener that accepts and then answers nothing, not even the pings.
    const int silent = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(kLoopback);
    socklen_t length = sizeof(local);
    ASSERT_EQ(bind(silent, reinterpret_cast<const sockaddr*>(&local), sizeof(local)), 0);
    ASSERT_EQ(getsockname(silent, reinterpret_cast<sockaddr*>(&local), &length), 0);
    NetworkPeer talker;
    ASSERT_TRUE(talker.Startup(1, 0, 5, 0));
    // Shortened so that the loss shows after about a fifth of a second of silence.
    talker.SetTimeout(std::chrono::milliseconds(200));
    const NetworkAddress address{kLoopback, ntohs(local.sin_port)};
    ASSERT_TRUE(talker.Connect(address, "", 5, 20));
    char request[64];
    sockaddr_in from{};
    socklen_t fromLength = sizeof(from);
    ASSERT_GE(recvfrom(silent, request, sizeof(request), 0, reinterpret_cast<sockaddr*>(&from), &fromLength), 3);
    // Accepts the connection by hand. From here on the socket sends nothing more, and the talker
    // has to notice the silence by itself.
    sendto(silent, "VN\x02", 3, 0, reinterpret_cast<const sockaddr*>(&from), fromLength);
    std::vector<std::vector<std::uint8_t>> packets;
    WaitFor([&] {
        if (std::optional<NetworkPacket> packet = talker.Receive())
            packets.push_back(packet->data);
        return packets.size() >= 2;
    });
    // The order is part of the rule: the connection is first reported as accepted and only then as
    // lost.
    EXPECT_THAT(packets, ElementsAre(std::vector<std::uint8_t>{PacketID::kConnectionAccepted},
                                     std::vector<std::uint8_t>{PacketID::kConnectionLost}));
    EXPECT_FALSE(talker.IsConnected(address));
    close(silent);
}
} // namespace

namespace
{
TEST(MasterServerAddressSlotsTest, SlotsAreReadUpToTheFirstEmptyOrUnendedOne)
{
    const auto slots = [](std::initializer_list<std::string> texts) {
        std::vector<std::uint8_t> cell;
        for (const std::string& text : texts)
        {
            cell.insert(cell.end(), text.begin(), text.end());
            cell.resize(cell.size() + 16 - text.size(), 0);
        }
        return cell;
    };
    struct Case
    {
        std::vector<std::uint8_t> cell;
        std::vector<std::string> addresses;
        bool malformed;
    };
    const std::vector<Case> cases = {
        {slots({"10.0.0.1", "192.168.100.200"}), {"10.0.0.1", "192.168.100.200"}, false},
        {slots({"10.0.0.1", "", "10.0.0.3"}), {"10.0.0.1"}, false},
        {std::vector<std::uint8_t>(16, '7'), {}, false},
        {std::vector<std::uint8_t>(20, '1'), {}, true},
        {{}, {}, false},
    };
    for (const Case& test : cases)
    {
        // Starts as false in each case, so that a true from the malformed cell does not carry over
        // to the next.
        bool malformed = false;
        EXPECT_EQ(MasterServerInterface::ReadAddressSlots(test.cell, malformed), test.addresses);
        EXPECT_EQ(malformed, test.malformed);
    }
}
} // namespace
