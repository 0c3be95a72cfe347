/*
 * Plays a text file of timed input to the engine in place of a person and real hardware. Load
 * reads the file and Parse turns its lines into a queue of commands, except display and device
 * lines, which take effect at once and so must be read before the display opens. Each frame then
 * calls WaitForTick, which steps the clock and the sound without sleeping, and PumpEvents, which
 * hands commands to the sink until one of them asks for a wait. Wait, settle and listen each keep
 * their own count of frames, and while one is running the queue stands still. Touches, keys and
 * buttons are also noted in m_Held, so that a loss of focus can release them.
 */
#include "Platform/Replay/ReplayDevice.h"

#include "Core/Files/ApplicationPaths.h"
#include "Core/Files/FileBounds.h"
#include "Core/Files/FileSystem.h"
#include "Core/Log/Console.h"
#include "Platform/DeviceInfo.h"
#include "Platform/Notifications/NotificationPayload.h"
#include "Platform/PngFile.h"

#include <SDL2/SDL.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <time.h>

namespace
{
constexpr double kRefreshesPerSecond = 60.0;
// Bounds the replay's own display and the connected screens alike. Two error messages in this file
// spell the number out and must change with it.
constexpr int kLargestDisplaySide = 8192;
// A settle ends after this many frames in a row with nothing under way; a busy frame first waits this long.
constexpr int kSettledFrames = 30;
constexpr std::chrono::milliseconds kSettleBusyPause{2};

double WallSeconds()
{
    // The steady clock is not moved when someone sets the system's time, so the difference of two
    // readings is a true duration. A single reading means nothing by itself.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The processor time that the main thread has had, which other work on the machine slows less than the wall clock.
double ThreadProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Names for keys that cannot be written as one visible character. The space is among them because
// lines are split at blanks; Parse takes letters, digits and signs as they stand.
const std::map<std::string, int, std::less<>> kKeyNames = {
    {"backspace", DeviceKey::Backspace},
    {"tab", DeviceKey::Tab},
    {"return", DeviceKey::Return},
    {"escape", DeviceKey::Escape},
    {"space", ' '},
    {"delete", DeviceKey::Delete},
    {"up", DeviceKey::UpArrow},
    {"down", DeviceKey::DownArrow},
    {"right", DeviceKey::RightArrow},
    {"left", DeviceKey::LeftArrow},
    {"lctrl", DeviceKey::LeftControl},
    {"rctrl", DeviceKey::RightControl},
    {"lalt", DeviceKey::LeftAlt},
    {"ralt", DeviceKey::RightAlt},
};

const std::map<std::string, int, std::less<>> kMouseButtons = {
    {"right", MouseButton::Right},
    {"middle", MouseButton::Middle},
};

// Numbered as the screen manager numbers them.
const std::map<std::string, int, std::less<>> kOrientations = {
    {"portrait", 1},
    {"upside-down", 2},
    {"landscape-right", 3},
    {"landscape-left", 4},
};

// What a failing location service says when the replay gives no reason.
constexpr std::string_view kLocationUnknown = "the location is unknown";

// The device's own screen is 1; connected screens take the numbers after it.
constexpr std::uintptr_t kFirstConnectedScreen = 2;
// The error text in ParseScreenCommand names this range too.
constexpr std::uintptr_t kLastConnectedScreen = 99;

const std::map<std::string, TouchPhase, std::less<>> kTouchPhases = {
    {"began", TouchPhase::Began},
    {"moved", TouchPhase::Moved},
    {"ended", TouchPhase::Ended},
    {"cancelled", TouchPhase::Cancelled},
};

// The words of a line; the rest of the line after `words` words, for texts.
struct Line
{
    // Split at blanks, with everything from the first '#' left out as a comment.
    std::vector<std::string> words;
    // The whole line without a closing carriage return. A '#' and what follows it stay in, so that
    // a text can hold that sign.
    std::string text;

    // Keeps the blanks inside the rest, which joining the words again would lose. With count 2,
    // "notification local  Hello there" stops at 12 after the first word and at 18 after the
    // second, skips to the H at 20 and gives "Hello there".
    std::string RestAfter(std::size_t count) const
    {
        std::size_t at = 0;
        for (std::size_t word = 0; word < count; ++word)
        {
            // Once the line has run out, `at` is npos, and both searches go on answering npos, so
            // a count larger than the number of words does no harm.
            at = text.find_first_not_of(" \t", at);
            at = text.find_first_of(" \t", at);
        }
        // npos here means that the last word skipped reached the end of the line, so nothing is
        // left and the answer is empty.
        at = at == std::string::npos ? text.size() : text.find_first_not_of(" \t", at);
        return at == std::string::npos ? std::string() : text.substr(at);
    }
};

// A device token is written as pairs of hexadecimal digits.
bool ParseHexBytes(const std::string& text, std::string& bytes)
{
    // Half a byte cannot be written, so the number of digits must be even; an empty token is
    // refused as well.
    if (text.empty() || text.size() % 2 != 0)
        return false;
    for (std::size_t at = 0; at < text.size(); at += 2)
    {
        unsigned value = 0;
        const auto result = std::from_chars(text.data() + at, text.data() + at + 2, value, 16);
        // The end is compared too, because "4g" would otherwise pass as 4. With both digits read,
        // "0aff" gives the two bytes 10 and 255.
        if (result.ec != std::errc() || result.ptr != text.data() + at + 2)
            return false;
        bytes += static_cast<char>(value);
    }
    return true;
}

// Accepts a word only when all of it is one number that fits the type. For an int, "12x" and "1.5"
// stop early and fail, and a number too large reports a range error. A leading plus sign is not
// taken. After a failure `value` may already hold the part that was read, so callers must not use
// it.
template <typename Number>
bool ParseNumber(const std::string& word, Number& value)
{
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// A coordinate or a turn of the wheel: a number, where the reader of numbers would also take "nan" and "inf".
bool ParseFinite(const std::string& word, float& value)
{
    return ParseNumber(word, value) && std::isfinite(value);
}
} // namespace

// Returns an empty string on success and otherwise a message for the one who runs the replay. Call
// it before OpenDisplay, which uses the size that a display line sets.
std::string ReplayDevice::Load(const std::string& path)
{
    std::string text;
    std::uint64_t length = 0;
    const WholeFileRead read = ReadStringFromFile(text, path, kReplayFileBound, &length);
    // Told apart from the other failures so that the message can give the file's length beside the
    // bound.
    if (read == WholeFileRead::TooLarge)
        return "the replay file " + path + " " + DescribeOverBound(length, kReplayFileBound);
    if (read != WholeFileRead::Read)
        return "the replay file " + path + " cannot be read";
    return Parse(text, path);
}

// Tries the verbs from top to bottom and stops at the first bad line. The commands above that line
// are queued by then, so after a message the queue holds part of a file. `name` serves for
// messages alone.
std::string ReplayDevice::Parse(const std::string& text, const std::string& name)
{
    std::istringstream lines(text);
    std::string content;
    int number = 0;
    while (std::getline(lines, content))
    {
        // Counted before empty and comment lines are skipped, so the number in a message is the
        // one an editor shows.
        ++number;
        const std::size_t comment = content.find('#');
        Line line;
        // Cuts the carriage return of a file with Windows line ends. For an empty line both rfind
        // and size() - 1 give npos, so the first choice is taken, and the text is still empty.
        line.text = content.substr(0, content.rfind('\r') == content.size() - 1 ? content.size() - 1 : content.size());
        std::istringstream words(comment == std::string::npos ? line.text : line.text.substr(0, comment));
        for (std::string word; words >> word;)
            line.words.push_back(word);
        if (line.words.empty())
            continue;

        const auto fail = [&](const std::string& what) {
            return name + " line " + std::to_string(number) + ": " + what;
        };
        // A known verb with the wrong number of words mostly matches no branch and ends in the
        // last one: a lone "wait" answers that the line cannot be read. Branches that test the
        // count inside themselves do so to give a message of their own.
        const std::string& verb = line.words[0];
        const std::size_t count = line.words.size();
        if (verb == "display" && count == 3)
        {
            // Takes effect while the file is read, wherever the line stands, and of several
            // display lines the last one counts.
            if (!ParseNumber(line.words[1], m_Size.width) || !ParseNumber(line.words[2], m_Size.height) ||
                m_Size.width <= 0 || m_Size.height <= 0 || m_Size.width > kLargestDisplaySide ||
                m_Size.height > kLargestDisplaySide)
                return fail("a display needs a width and a height from 1 to 8192");
        }
        else if (verb == "device" && count == 3)
        {
            // Read before anything asks the device what it is.
            SetDeviceDescription(line.words[1], line.words[2]);
        }
        else if (verb == "wait" && count == 2)
        {
            Wait wait;
            if (!ParseNumber(line.words[1], wait.frames) || wait.frames < 1)
                return fail("wait needs a number of frames of at least 1");
            m_Commands.emplace_back(wait);
        }
        else if (verb == "settle" && count == 2)
        {
            Settle settle;
            if (!ParseNumber(line.words[1], settle.frames) || settle.frames < 1)
                return fail("settle needs a number of frames of at least 1");
            m_Commands.emplace_back(settle);
        }
        else if (verb == "listen" && count == 2)
        {
            Listen listen;
            // The lower bound matters here: Listening returns at once at a count of 0, so a listen
            // that began with 0 would never reach StopListening.
            if (!ParseNumber(line.words[1], listen.frames) || listen.frames < 1)
                return fail("listen needs a number of frames of at least 1");
            m_Commands.emplace_back(listen);
        }
        else if (verb == "touch" && (count == 5 || count == 3))
        {
            TouchEvent touch;
            const auto phase = kTouchPhases.find(line.words[1]);
            // The phase is looked up first, since the last condition reads through the iterator.
            // Three words are enough for a cancelled touch alone, because Run puts it where the
            // finger last was; a position given with it is checked but not used.
            if (phase == kTouchPhases.end() || !ParseNumber(line.words[2], touch.finger) ||
                (count == 5 && (!ParseFinite(line.words[3], touch.x) || !ParseFinite(line.words[4], touch.y))) ||
                (count == 3 && phase->second != TouchPhase::Cancelled))
                return fail("a touch is: touch began|moved|ended|cancelled FINGER X Y");
            touch.phase = phase->second;
            m_Commands.emplace_back(touch);
        }
        else if (verb == "key" && count == 3 && (line.words[1] == "down" || line.words[1] == "up"))
        {
            Key key;
            key.isDown = line.words[1] == "down";
            const std::string& keyName = line.words[2];
            const auto named = kKeyNames.find(keyName);
            // Otherwise one visible ASCII character is its own key code. Capitals are folded, so
            // "key down Q" and "key down q" both send 113, the code of a small q.
            if (named != kKeyNames.end())
                key.key = named->second;
            else if (keyName.size() == 1 && keyName[0] > ' ' && keyName[0] < 127)
                key.key = keyName[0] >= 'A' && keyName[0] <= 'Z' ? keyName[0] - 'A' + 'a' : keyName[0];
            else
                return fail("unknown key " + keyName);
            m_Commands.emplace_back(key);
        }
        else if (verb == "mouse" && count == 4 && line.words[1] == "move")
        {
            MouseEvent mouse;
            if (!ParseFinite(line.words[2], mouse.x) || !ParseFinite(line.words[3], mouse.y))
                return fail("a mouse movement is: mouse move X Y");
            m_Commands.emplace_back(mouse);
        }
        else if (verb == "mouse" && count == 3 && (line.words[1] == "down" || line.words[1] == "up"))
        {
            const auto button = kMouseButtons.find(line.words[2]);
            if (button == kMouseButtons.end())
                return fail("a mouse button is right or middle (the left one is a touch)");
            MouseEvent mouse;
            mouse.kind = line.words[1] == "down" ? MouseEventKind::ButtonDown : MouseEventKind::ButtonUp;
            mouse.button = button->second;
            m_Commands.emplace_back(mouse);
        }
        else if (verb == "wheel" && count == 2)
        {
            MouseEvent mouse;
            mouse.kind = MouseEventKind::Wheel;
            if (!ParseFinite(line.words[1], mouse.wheel))
                return fail("a turn of the wheel is: wheel NOTCHES");
            m_Commands.emplace_back(mouse);
        }
        else if (verb == "text" && count >= 2)
        {
            // Taken from the line and not from its words, so "text a  b # c" enters both blanks
            // and the '#'. The first word must still stand before any '#', or the count is too
            // small.
            m_Commands.emplace_back(Text{line.RestAfter(1)});
        }
        else if (verb == "focus" && count == 2 && (line.words[1] == "lost" || line.words[1] == "gained"))
        {
            m_Commands.emplace_back(Focus{line.words[1] == "gained"});
        }
        else if (verb == "sensor" || verb == "location" || verb == "heading")
        {
            if (const std::string error = ParseSensorCommand(line.words, line.RestAfter(2)); !error.empty())
                return fail(error);
        }
        else if (verb == "notification" && count >= 2)
        {
            std::string error;
            // Queued before the error is looked at, which makes no difference to a good file, as
            // any error ends the parsing.
            m_Commands.emplace_back(ParseNotification(line.words[1], line.RestAfter(2), error));
            if (!error.empty())
                return fail(error);
        }
        else if (verb == "gamecenter" && count >= 4 && count <= 5 && line.words[1] == "player" &&
                 (count == 4 || line.words[4] == "underage"))
        {
            GameService service;
            service.player = SocialPlayer{.alias = line.words[2], .playerID = line.words[3], .isUnderage = count == 5};
            m_Commands.emplace_back(std::move(service));
        }
        else if (verb == "gamecenter" && count == 4 && (line.words[1] == "friend" || line.words[1] == "other"))
        {
            GameService service;
            service.player = SocialPlayer{.alias = line.words[2], .playerID = line.words[3], .isUnderage = false};
            service.role = line.words[1] == "friend" ? GameService::Role::Friend : GameService::Role::Other;
            m_Commands.emplace_back(std::move(service));
        }
        else if (verb == "gamecenter" && count >= 2 && line.words[1] == "score")
        {
            SocialScore score;
            // The count is tested before words[4] is read, since the branch lets in lines that are
            // too short.
            if (count != 5 || !ParseNumber(line.words[4], score.value))
                return fail("a score is: gamecenter score PLAYER-ID CATEGORY VALUE");
            score.playerID = line.words[2];
            score.category = line.words[3];
            GameService service;
            service.score = std::move(score);
            m_Commands.emplace_back(std::move(service));
        }
        else if (verb == "gamecenter" && count >= 2 && line.words[1] == "achievement")
        {
            SocialAchievementDescription achievement;
            if (count < 5 || !ParseNumber(line.words[3], achievement.maximumPoints))
                return fail("an achievement is: gamecenter achievement ID POINTS TITLE");
            achievement.identifier = line.words[2];
            // A title may hold blanks, so it is the rest of the line after four words; the
            // identifier is a single word.
            achievement.title = line.RestAfter(4);
            GameService service;
            service.achievement = std::move(achievement);
            m_Commands.emplace_back(std::move(service));
        }
        else if (verb == "gamecenter" && count >= 3 && line.words[1] == "fail")
        {
            GameService service;
            service.failure = line.RestAfter(2);
            m_Commands.emplace_back(std::move(service));
        }
        else if (verb == "screenshot" && count == 2)
        {
            // The path is one word, so a path with a blank in it makes the line unreadable. The
            // same holds for the sound and frames commands.
            m_Commands.emplace_back(Screenshot{line.words[1]});
        }
        else if (verb == "level" && count == 2)
        {
            m_Commands.emplace_back(LevelRequest{line.words[1]});
        }
        else if (verb == "orientation" && count == 2)
        {
            const auto orientation = kOrientations.find(line.words[1]);
            if (orientation == kOrientations.end())
                return fail("an orientation is portrait, upside-down, landscape-right or landscape-left");
            m_Commands.emplace_back(DeviceOrientation{orientation->second});
        }
        else if (verb == "screen")
        {
            if (const std::string error = ParseScreenCommand(line.words); !error.empty())
                return fail(error);
        }
        else if (verb == "sound" && count == 2)
        {
            m_Commands.emplace_back(RecordSound{line.words[1]});
        }
        else if (verb == "frames" && count == 2)
        {
            m_Commands.emplace_back(RecordFrames{line.words[1]});
        }
        else if (verb == "quit" && count == 1)
        {
            m_Commands.emplace_back(Quit{});
        }
        else if (verb == "stats" && count == 1)
        {
            m_Commands.emplace_back(Statistics{});
        }
        else
        {
            return fail("cannot read \"" + line.text + "\"");
        }
    }
    return {};
}

// Checks one sensor, location or heading line and queues its command. Returns an empty string on
// success, else the message to which Parse adds the line number. `rest` is the line after two
// words and serves only as the reason of a failing location.
std::string ReplayDevice::ParseSensorCommand(const std::vector<std::string>& words, const std::string& rest)
{
    const std::size_t count = words.size();
    // Does not look at how many words there are, so each caller compares the count first and
    // relies on || to stop there. Infinities and "nan" are refused, as the reader of numbers would
    // let them through.
    const auto readNumbers = [&words](std::size_t first, double* values, std::size_t valueCount) {
        for (std::size_t index = 0; index < valueCount; ++index)
        {
            if (!ParseNumber(words[first + index], values[index]) || !std::isfinite(values[index]))
                return false;
        }
        return true;
    };
    if (words[0] == "sensor")
    {
        using Kind = SensorReading::Kind;
        static const std::map<std::string, Kind, std::less<>> kinds = {
            {"acceleration", Kind::Acceleration}, {"gyro", Kind::Gyro},
            {"attitude", Kind::Attitude},         {"rotation-rate", Kind::RotationRate},
            {"gravity", Kind::Gravity},           {"user-acceleration", Kind::UserAcceleration},
        };
        // Without a second word this looks for an empty name, which is no kind, so the line ends
        // in the message below.
        const auto kind = kinds.find(count >= 2 ? words[1] : std::string());
        SensorReading reading;
        if (kind != kinds.end())
            reading.kind = kind->second;
        // An attitude is a quaternion and has a fourth number. For an unknown kind this value has
        // no effect, because the next test refuses the line first.
        const std::size_t wanted = reading.kind == Kind::Attitude ? 4 : 3;
        if (kind == kinds.end() || count != 2 + wanted || !readNumbers(2, reading.values, wanted))
            return "a sensor reading is: sensor acceleration|gyro|rotation-rate|gravity|user-acceleration X Y Z, or "
                   "sensor attitude X Y Z W";
        m_Commands.emplace_back(reading);
        return {};
    }
    // Parsing fills one of fix, heading or failure, and RunLocationCommand chooses by which of
    // them is there.
    LocationReport report;
    if (words[0] == "location" && count >= 2 && words[1] == "fail")
    {
        report.failure = rest.empty() ? std::string(kLocationUnknown) : rest;
        m_Commands.emplace_back(std::move(report));
        return {};
    }
    double values[5] = {};
    if (words[0] == "location")
    {
        // Both ends of the degree ranges are allowed: a latitude of 90 passes and 90.5 is refused.
        // Negative accuracies are refused, while the altitude may be below zero.
        if (count != 6 || !readNumbers(1, values, 5) || std::abs(values[0]) > 90.0 || std::abs(values[1]) > 180.0 ||
            values[3] < 0.0 || values[4] < 0.0)
            return "a location is: location LATITUDE LONGITUDE ALTITUDE HORIZONTAL-ACCURACY VERTICAL-ACCURACY, "
                   "latitude and longitude in degrees, the rest in metres; or location fail [REASON]";
        report.fix = LocationFix{.latitude = values[0],
                                 .longitude = values[1],
                                 .altitude = values[2],
                                 .horizontalAccuracy = values[3],
                                 .verticalAccuracy = values[4]};
        m_Commands.emplace_back(std::move(report));
        return {};
    }
    // Parse sends three verbs here and two have returned by now, so this line is a heading. Both
    // headings run from 0 up to but not including 360, so north is written 0; X, Y and Z may have
    // any finite value.
    if (count != 6 || !readNumbers(1, values, 5) || values[0] < 0.0 || values[0] >= 360.0 || values[1] < 0.0 ||
        values[1] >= 360.0)
        return "a heading is: heading MAGNETIC TRUE X Y Z, the headings in degrees from 0 to below 360";
    report.heading = HeadingReading{
        .magneticHeading = values[0], .trueHeading = values[1], .x = values[2], .y = values[3], .z = values[4]};
    m_Commands.emplace_back(std::move(report));
    return {};
}

void ReplayDevice::RunSensorCommand(const SensorReading& reading)
{
    // Holds the first three numbers. An attitude does not use it, as it needs the fourth as well.
    const MotionVector vector{reading.values[0], reading.values[1], reading.values[2]};
    switch (reading.kind)
    {
    case SensorReading::Kind::Acceleration:
        m_Sensors.SetAcceleration(vector);
        break;
    case SensorReading::Kind::Gyro:
        m_Sensors.SetGyroRotationRate(vector);
        break;
    case SensorReading::Kind::Attitude:
        // This and the three cases after it each set one member of the device motion and assign
        // none of the others, so a file gives every part it needs on a line of its own.
        m_Sensors.EditDeviceMotion().attitude = {reading.values[0], reading.values[1], reading.values[2],
                                                 reading.values[3]};
        break;
    case SensorReading::Kind::RotationRate:
        m_Sensors.EditDeviceMotion().rotationRate = vector;
        break;
    case SensorReading::Kind::Gravity:
        m_Sensors.EditDeviceMotion().gravity = vector;
        break;
    case SensorReading::Kind::UserAcceleration:
        m_Sensors.EditDeviceMotion().userAcceleration = vector;
        break;
    }
}

// Fixes and headings are dated by the stepped clock, as seconds since 1970.
void ReplayDevice::RunLocationCommand(const LocationReport& report)
{
    if (report.fix)
    {
        // Copied because the command is const and its time is known only now: the date is that of
        // the frame that runs the command, not of the parsing.
        LocationFix fix = *report.fix;
        fix.timestamp = m_Clock.GetSeconds();
        m_Sensors.ReportLocation(fix);
    }
    else if (report.heading)
    {
        HeadingReading heading = *report.heading;
        heading.timestamp = m_Clock.GetSeconds();
        m_Sensors.ReportHeading(heading);
    }
    else
    {
        m_Sensors.FailLocation(report.failure);
    }
}

std::string ReplayDevice::ParseScreenCommand(const std::vector<std::string>& words)
{
    const std::size_t count = words.size();
    std::uintptr_t handle = 0;
    const bool isConnect = count == 5 && words[1] == "connect";
    const bool isDisconnect = count == 3 && words[1] == "disconnect";
    // The number is read as unsigned, so one with a minus sign fails in ParseNumber. 1 is refused
    // because it stands for the device's own screen.
    if ((!isConnect && !isDisconnect) || !ParseNumber(words[2], handle) || handle < kFirstConnectedScreen ||
        handle > kLastConnectedScreen)
        return "a screen is: screen connect N W H, or screen disconnect N, with N from 2 to 99";
    if (isDisconnect)
    {
        m_Commands.emplace_back(ScreenDisconnect{handle});
        return {};
    }
    ScreenEvent screen;
    screen.handle = handle;
    if (!ParseNumber(words[3], screen.width) || !ParseNumber(words[4], screen.height) || screen.width <= 0 ||
        screen.height <= 0 || screen.width > kLargestDisplaySide || screen.height > kLargestDisplaySide)
        return "a screen needs a width and a height from 1 to 8192";
    m_Commands.emplace_back(screen);
    return {};
}

// Answers through two ways: the return value is the command, and `error` is set when the line is
// bad, in which case the command must not be used.
ReplayDevice::Notification ReplayDevice::ParseNotification(const std::string& kind, const std::string& text,
                                                           std::string& error)
{
    if (kind == "local" && !text.empty())
        return {NotificationKind::Local, text};
    if (kind == "remote" && !text.empty())
    {
        NotificationPayload payload;
        // A text that begins with a brace is meant as JSON and is parsed here just to report a
        // mistake with its line number. The parsed payload is dropped and the sink gets the text
        // itself; any other text goes through unchecked.
        if (text.front() == '{')
        {
            const std::string problem = NotificationPayload::Parse(text, payload);
            if (!problem.empty())
                error = "a remote notification's payload is no JSON object: " + problem;
        }
        return {NotificationKind::Remote, text};
    }
    if (kind == "token")
    {
        // The body of a token holds the raw bytes, not the digits, so it may contain zero bytes
        // and is not text to print.
        Notification token{NotificationKind::DeviceToken, {}};
        if (!ParseHexBytes(text, token.body))
            error = "a device token is: notification token HEXADECIMAL-BYTES";
        return token;
    }
    // The reason may be left out, so an empty text is allowed here, unlike for a local or remote
    // notification.
    if (kind == "error")
        return {NotificationKind::RegistrationError, text};
    error = "a notification is: notification local|remote TEXT, notification token HEX or notification error [TEXT]";
    return {};
}

// Writes one line a frame: milliseconds by the wall clock, then milliseconds of the main thread's
// processor time. A frame with a large first number and a small second one was mostly waiting.
// Must run on the main thread, whose time it reads.
void ReplayDevice::RecordFrameTime()
{
    if (!m_FrameTimes.is_open())
        return;
    const double wall = WallSeconds();
    const double processor = ThreadProcessorSeconds();
    m_FrameTimes << (wall - m_LastFrameWall) * 1000.0 << ' ' << (processor - m_LastFrameProcessor) * 1000.0 << '\n';
    // Flushed on every frame, so the lines up to the last finished frame are in the file even if
    // the run crashes.
    m_FrameTimes.flush();
    m_LastFrameWall = wall;
    m_LastFrameProcessor = processor;
}

std::string ReplayDevice::OpenDisplay(const std::string& title)
{
    return m_Display.Open(title, true, m_Size);
}

void ReplayDevice::WaitForTick(int frameInterval)
{
    // The frame that just ended ran from the tick before this one to here: its updates, drawing and present.
    RecordFrameTime();
    // Time moves by whole refreshes, however long the frame really took: an interval of 1 adds
    // 1/60 second and one of 2 adds 1/30. An interval of 0 or less counts as 1, so the clock
    // advances on every tick.
    m_Clock.Advance(std::max(1, frameInterval) / kRefreshesPerSecond);
    // After the clock, so that the sound is brought up to the new time.
    m_Sound.Advance(m_Clock.GetSeconds());
}

// Runs once a frame, after WaitForTick has moved the clock, which dates the events sent here. The
// services deliver on waiting frames too, or an answer that a settle waits for could not arrive.
void ReplayDevice::PumpEvents(PlatformEventSink& sink)
{
    m_Services.DeliverEvents(sink);
    // A frame still waited for runs no commands.
    bool isWaiting = m_FramesToWait > 0 || Settling(sink) || Listening(sink);
    // Lowered after isWaiting was taken, so the frame that uses up the last count still runs no
    // commands.
    if (m_FramesToWait > 0)
        --m_FramesToWait;
    // Commands with no wait between them all run in this one frame: a touch that begins and ends
    // on neighbouring lines reaches the sink as both events at once. After a quit the rest of the
    // queue is left alone.
    while (m_Next < m_Commands.size() && !isWaiting && !m_HasEnded)
        isWaiting = Run(m_Commands[m_Next++], sink);
    // The accelerometer's samples of the time that passed, with the readings the commands gave.
    m_Sensors.AdvanceTo(m_Clock.GetSeconds());
    // The end of the file ends the run, as closing the window does; so does a stop signal, at any point of the file.
    if (!m_HasEnded && ((m_Next == m_Commands.size() && !isWaiting) || IsStopSignalled()))
    {
        // Set before the call and tested above, so the sink is asked to quit once. A wait at the
        // end of the file still runs its full length, since isWaiting holds the end back.
        m_HasEnded = true;
        sink.OnQuitRequested();
    }
}

bool ReplayDevice::IsStopSignalled()
{
    // Until SDL's events are started there is no queue to read.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return false;
    bool isStopped = false;
    SDL_Event event;
    // Empties the queue rather than stopping at the first quit. Real keys and clicks on the window
    // are dropped here, so they cannot disturb the replay. SDL turns an interrupt or terminate
    // signal into SDL_QUIT.
    while (SDL_PollEvent(&event) != 0)
        isStopped = isStopped || event.type == SDL_QUIT;
    return isStopped;
}

// Frames run as fast as the machine goes while a server answers in its own time: a settling frame gives it a moment
// of the wall clock whenever something is under way, and the settle ends after a run of frames with nothing.
bool ReplayDevice::Settling(PlatformEventSink& sink)
{
    if (m_SettleFramesLeft == 0)
        return false;
    // Falls on busy frames as well, so the number in the file is an upper limit and work that
    // never ends cannot hang the replay. With "settle 100" and ten busy frames first, frames 11 to
    // 40 are the thirty quiet ones and the settle ends at frame 40.
    --m_SettleFramesLeft;
    if (sink.IsBusy())
    {
        // The quiet frames must follow one another, so a single busy one starts the row again.
        m_QuietFrames = 0;
        std::this_thread::sleep_for(kSettleBusyPause);
    }
    else if (++m_QuietFrames >= kSettledFrames)
    {
        m_SettleFramesLeft = 0;
    }
    return m_SettleFramesLeft > 0;
}

// What a frame mixed is rendered as the next one begins, so the frame after the first that sounded ends the listen, and
// the commands after it are timed from the sound itself, however long what came before it took. As in a settle, a
// frame with something under way first gives the other side a moment of the wall clock.
bool ReplayDevice::Listening(PlatformEventSink& sink)
{
    if (m_ListenFramesLeft == 0)
        return false;
    ++m_ListenedFrames;
    if (sink.IsBusy())
        std::this_thread::sleep_for(kSettleBusyPause);
    // Asked before the count is lowered, so sound that is noticed on the very last frame still
    // counts as heard.
    if (m_Sound.HasHeardSound())
    {
        PrintConsole("Replay heard sound after %d frames\n", m_ListenedFrames);
        m_ListenFramesLeft = 0;
    }
    else if (--m_ListenFramesLeft == 0)
    {
        PrintConsole("Replay heard no sound in %d frames\n", m_ListenedFrames);
    }
    // Reached by both endings, heard or not, so each Listen is matched by one StopListening.
    if (m_ListenFramesLeft == 0)
        m_Sound.StopListening();
    return m_ListenFramesLeft > 0;
}

// Carries out one command and returns true when the frame must run no more of them, which only
// wait, settle and listen ask for. Failures to write a file are printed and the replay goes on.
bool ReplayDevice::Run(const Command& command, PlatformEventSink& sink)
{
    if (const auto* wait = std::get_if<Wait>(&command))
    {
        // This frame is the first of those waited for.
        m_FramesToWait = wait->frames - 1;
        return true;
    }
    if (const auto* settle = std::get_if<Settle>(&command))
    {
        // Not lowered by one as for a wait, because Settling lowers its count before it looks at
        // it. After "wait 3" or "settle 3" the next command runs on the third frame from here at
        // the latest.
        m_SettleFramesLeft = settle->frames;
        m_QuietFrames = 0;
        return true;
    }
    if (const auto* listen = std::get_if<Listen>(&command))
    {
        m_ListenFramesLeft = listen->frames;
        m_ListenedFrames = 0;
        m_Sound.Listen();
        return true;
    }
    if (const auto* touch = std::get_if<TouchEvent>(&command))
    {
        TouchEvent event = *touch;
        // A reference, so the assignments below store the position for this finger's next event.
        auto& last = m_LastPositions[event.finger];
        // A new touch has not moved, so its previous position is its own. Began at 10 20 and then
        // moved to 15 20 gives a previous position of 10 20 both times.
        if (event.phase == TouchPhase::Began)
            last = {event.x, event.y};
        if (event.phase == TouchPhase::Cancelled)
        {
            event.x = last.first;
            event.y = last.second;
        }
        event.previousX = last.first;
        event.previousY = last.second;
        event.timestamp = m_Clock.GetSeconds();
        // Stored after the previous position was copied out; the other way round every movement
        // would have a length of zero.
        last = {event.x, event.y};
        m_Held.NoteTouch(event);
        sink.OnTouch(event);
    }
    else if (const auto* key = std::get_if<Key>(&command))
    {
        // Noted before the sink is told, as for touches and buttons, so m_Held knows what is down
        // when a later command takes the focus away.
        m_Held.NoteKey(key->key, key->isDown);
        sink.OnKey(key->key, key->isDown);
    }
    else if (const auto* mouse = std::get_if<MouseEvent>(&command))
    {
        MouseEvent event = *mouse;
        if (event.kind == MouseEventKind::Move)
        {
            m_MouseX = event.x;
            m_MouseY = event.y;
        }
        // Button and wheel lines carry no position, so these events happen where the last movement
        // left the pointer.
        event.x = m_MouseX;
        event.y = m_MouseY;
        if (event.kind == MouseEventKind::ButtonDown || event.kind == MouseEventKind::ButtonUp)
            m_Held.NoteMouseButton(event.button, event.kind == MouseEventKind::ButtonDown);
        sink.OnMouse(event);
    }
    else if (const auto* text = std::get_if<Text>(&command))
    {
        sink.OnText(text->text);
    }
    else if (const auto* focus = std::get_if<Focus>(&command))
    {
        // Before the sink hears that the focus is gone, so the releases of held touches, keys and
        // buttons reach it while it still has the focus.
        if (!focus->hasFocus)
            m_Held.Release(sink, m_Clock.GetSeconds(), m_MouseX, m_MouseY);
        sink.OnFocus(focus->hasFocus);
    }
    else if (const auto* reading = std::get_if<SensorReading>(&command))
    {
        RunSensorCommand(*reading);
    }
    else if (const auto* report = std::get_if<LocationReport>(&command))
    {
        RunLocationCommand(*report);
    }
    else if (const auto* notification = std::get_if<Notification>(&command))
    {
        sink.OnNotification(notification->kind, notification->body);
    }
    else if (const auto* screenshot = std::get_if<Screenshot>(&command))
    {
        RgbImage image;
        // An empty error means that the picture was written; only then is there a file whose mode
        // can be set.
        std::string error =
            ReadFramebuffer(image) ? WritePngFile(screenshot->path, image) : "there is no display to read";
        // Written for the one who runs the replay, not into the player's folders.
        if (error.empty())
            error = GiveUsualFileMode(screenshot->path);
        if (!error.empty())
            PrintConsole("Replay screenshot failed: %s\n", error.c_str());
    }
    else if (const auto* level = std::get_if<LevelRequest>(&command))
    {
        sink.OnLevelRequested(level->name);
    }
    else if (const auto* orientation = std::get_if<DeviceOrientation>(&command))
    {
        sink.OnDeviceOrientation(orientation->orientation);
    }
    else if (const auto* screen = std::get_if<ScreenEvent>(&command))
    {
        sink.OnScreenConnected(*screen);
    }
    else if (const auto* disconnect = std::get_if<ScreenDisconnect>(&command))
    {
        sink.OnScreenDisconnected(disconnect->handle);
    }
    else if (const auto* record = std::get_if<RecordSound>(&command))
    {
        if (std::string error; !m_Sound.Record(record->path, error))
            PrintConsole("Replay sound recording failed: %s\n", error.c_str());
        else if (error = GiveUsualFileMode(record->path); !error.empty())
            PrintConsole("Replay sound recording keeps its owner's rights alone: %s\n", error.c_str());
    }
    else if (const auto* frames = std::get_if<RecordFrames>(&command))
    {
        // Replaces a file that was being written, so a second frames command ends the first
        // record. If it cannot be opened, RecordFrameTime finds it closed and writes nothing.
        m_FrameTimes = std::ofstream(frames->path, std::ios::trunc);
        std::string error = m_FrameTimes ? GiveUsualFileMode(frames->path) : "it cannot be written";
        if (!error.empty())
            PrintConsole("Replay frame times to %s: %s\n", frames->path.c_str(), error.c_str());
        // The first line written therefore covers the time from this command to the next tick, not
        // a whole frame.
        m_LastFrameWall = WallSeconds();
        m_LastFrameProcessor = ThreadProcessorSeconds();
    }
    else if (const auto* gameService = std::get_if<GameService>(&command))
    {
        // The order of the tests matters at the end: a command with no player, score or
        // achievement is a failure, and its text is the reason for the next request.
        if (gameService->player && gameService->role == GameService::Role::Account)
            m_Services.social.SetAccount(*gameService->player);
        else if (gameService->player)
            m_Services.social.AddPlayer(*gameService->player, gameService->role == GameService::Role::Friend);
        else if (gameService->score)
            m_Services.social.AddScore(*gameService->score);
        else if (gameService->achievement)
            m_Services.social.AddAchievementDescription(*gameService->achievement);
        else
            m_Services.social.FailNextRequest(gameService->failure);
    }
    else if (std::holds_alternative<Quit>(command))
    {
        // Stops the loop in PumpEvents, although this command returns false like the others, and
        // keeps the end of the file from asking a second time.
        m_HasEnded = true;
        sink.OnQuitRequested();
    }
    else if (std::holds_alternative<Statistics>(command))
    {
        sink.OnStatisticsRequested();
    }
    return false;
}
