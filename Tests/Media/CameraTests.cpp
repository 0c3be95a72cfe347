/*
 * Checks camera capture from the choice of a preset to the picture on the screen, with a small
 * movie played in place of a camera. A CaptureSession reads the movie on a thread of its own and
 * hands its frames to an output, either on that thread or, for the main queue, when the test calls
 * DeliverMainQueueFrames. MyAVController takes the frames, copies them into the caller's buffer or
 * uploads them to a texture, and tells of them through IsUpdated. The capture devices and graphics
 * caps are global, so CameraTest sets the device list before a test and clears it afterwards.
 */
#include "Media/MyAVController.h"

#include "Graphics/Device/GfxDeviceGLES20.h"
#include "Graphics/Device/GraphicsCaps.h"
#include "Platform/Displays/SurfaceBlitter.h"
#include "Tests/Media/TestMovies.h"
#include "Tests/Support/GraphicsTest.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>

namespace
{
// Polls the condition on the calling thread, so a condition may itself hand over main queue
// frames. It returns false after 60 seconds, which lets the caller's ASSERT_TRUE fail instead of
// hanging.
bool WaitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(CameraPresetTest, TakesTheNearestWidthTheSessionAccepts)
{
    struct Case
    {
        int width;
        // An empty list restricts nothing: the cases that leave it empty expect presets of every
        // width.
        std::vector<CapturePreset> accepted;
        CapturePreset expected;
    };
    // The nearest width wins among the accepted ones. A width of 560 lies 80 from both 480 and 640
    // and goes to the narrower, while 561 goes to 640. With only Low and 640x480 accepted, 500
    // skips the closer Medium and takes 640x480.
    const Case cases[] = {
        {500, {}, CapturePreset::Medium},
        {900, {}, CapturePreset::Size640x480},
        {1000, {}, CapturePreset::Size1280x720},
        {100, {}, CapturePreset::Low},
        {560, {}, CapturePreset::Medium},
        // Either side of the points half way between two rows.
        {337, {}, CapturePreset::Medium},
        {561, {}, CapturePreset::Size640x480},
        {959, {}, CapturePreset::Size640x480},
        {961, {}, CapturePreset::Size1280x720},
        {500, {CapturePreset::Low, CapturePreset::Size640x480}, CapturePreset::Size640x480},
        {500, {CapturePreset::Size1280x720}, CapturePreset::Size1280x720},
    };
    for (const Case& test : cases)
    {
        CaptureSession session({"camera", "", CaptureDevice::kBack, test.accepted});
        CapturePreset chosen{};
        ASSERT_TRUE(MyAVController::ChoosePreset(session, test.width, chosen));
        EXPECT_EQ(chosen, test.expected) << test.width;
    }
}

// A camera whose movie cannot be opened ends its reading thread at once; stopping the session joins it all the same,
// rather than leaving a thread that nobody joined.
TEST(CaptureSessionThreadTest, StoppingJoinsAReaderThatEndedByItself)
{
    TemporaryFolder folder;
    // Declared outside the loop so that it outlives every session and also catches what their
    // destruction logs.
    LogCapture log;
    for (int round = 0; round < 10; ++round)
    {
        CaptureSession session({"camera", folder.Path("missing.mov"), CaptureDevice::kBack, {}});
        session.SetOutput([](const std::shared_ptr<PixelBuffer>&) {}, 30, "cameraQueue");
        session.StartRunning();
        // Waiting here makes sure that StopRunning meets a reader that has already ended. Without
        // the wait, the stop itself might be what ended it.
        ASSERT_TRUE(WaitFor([&] { return !session.IsRunning(); })) << "the reader did not end by itself";
        session.StopRunning();
    }
    EXPECT_FALSE(log.Contains("was not cleaned up"));
}

class CameraTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        // Each row of the camera's picture has its own colour, so the order of the rows shows in the copy.
        std::vector<std::uint8_t> picture;
        // The picture is given as red, green, blue, and its rows have the reds 0, 40, 80 and 120
        // from the top. Frames arrive as BGRA, so the tests look for this red at byte 2 of a
        // pixel.
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kCameraWidth; ++x)
                picture.insert(picture.end(), {static_cast<std::uint8_t>(y * 40), 0, 200});
        // Both pictures are the same, so a test may catch any frame of the movie and expect the
        // same colours.
        m_Movie = MakeMovie(m_Folder, "camera", kCameraWidth, kRows, 10, {picture, picture});
        // The order matters: InitCapture takes an index into this list, 0 for the back camera and
        // 1 for the front one.
        SetCaptureDevices({{"back", m_Movie, CaptureDevice::kBack, {}}, {"front", m_Movie, CaptureDevice::kFront, {}}});
    }
    void TearDown() override
    {
        SetCaptureDevices({});
        SurfaceBlitter::Release();
        GraphicsTest::TearDown();
    }

    static constexpr int kCameraWidth = 640;
    static constexpr int kRows = 4;
    TemporaryFolder m_Folder;
    std::string m_Movie;
};

TEST_F(CameraTest, FramesArriveOnTheCameraQueueAndAreCopiedBottomRowFirst)
{
    // These outlive the session's block. The string needs no lock, because only the first frame
    // writes it and it is read after StopRunning has joined the thread.
    std::atomic<bool> isOnOwnThread{false};
    std::string threadName;
    {
        CaptureSession session(GetCaptureDevices()[0]);
        const auto mainThread = std::this_thread::get_id();
        std::atomic<int> frames{0};
        session.SetOutput(
            [&](const std::shared_ptr<PixelBuffer>& frame) {
                if (frames++ == 0)
                {
                    // Linux limits a thread's name to 15 characters and the closing zero, so
                    // "cameraQueue" fits whole.
                    char name[16] = {};
                    pthread_getname_np(pthread_self(), name, sizeof(name));
                    threadName = name;
                    isOnOwnThread = std::this_thread::get_id() != mainThread;
                    EXPECT_GE(frame->bytesPerRow, frame->width * 4);
                }
            },
            30, "cameraQueue");
        session.StartRunning();
        // The movie has two pictures, so a third frame can only come from a second pass through
        // it.
        ASSERT_TRUE(WaitFor([&] { return frames.load() >= 3; })) << "the movie loops";
        session.StopRunning();
    }
    EXPECT_TRUE(isOnOwnThread);
    EXPECT_EQ(threadName, "cameraQueue");

    // Without sides that are not powers of two, a 640-pixel frame is laid out for 641: rows 2,564 bytes apart.
    GetGraphicsCaps().npot = kNPOTNone;
    constexpr std::size_t kStride = 641 * 4;
    constexpr std::size_t kGuard = 64;
    // The picture has no byte of 0xEE, so any byte that still holds it was not written. The guard
    // lies beyond the size given to InitTexture and shows a copy that runs too far.
    std::vector<std::uint8_t> buffer(kStride * kRows + kGuard, 0xEE);
    MyAVController controller;
    // The last argument picks the queue: with 1 the frames come on the session's own thread, with
    // 0 they wait for the main thread. Hence no delivery call is needed below.
    controller.InitCapture(1, 640, 480, 30, 1);
    EXPECT_TRUE(controller.IsFrontFacing());
    EXPECT_EQ(controller.GetCaptureSession()->GetSessionPreset(), CapturePreset::Size640x480);
    EXPECT_TRUE(controller.NeedInitTexture());
    controller.InitTexture(buffer.data(), kStride * kRows);
    EXPECT_FALSE(controller.NeedInitTexture());
    controller.Start();
    ASSERT_TRUE(WaitFor([&] { return controller.IsUpdated(); }));
    // Stopping before the buffer is read ensures that no frame is being copied into it meanwhile.
    controller.Stop();
    EXPECT_EQ(controller.GetWidth(), kCameraWidth);
    // The size is that of the frame that came, not the one asked for: 4 rows, although 480 were
    // requested.
    EXPECT_EQ(controller.GetHeight(), kRows);
    for (int row = 0; row < kRows; ++row)
    {
        const std::uint8_t* pixel = buffer.data() + static_cast<std::size_t>(row) * kStride;
        // BGRA: the red of the picture's row counted from the bottom.
        EXPECT_EQ(pixel[2], (kRows - 1 - row) * 40) << row;
        EXPECT_EQ(pixel[0], 200) << row;
        EXPECT_EQ(pixel[639 * 4 + 0], 200) << row;
        EXPECT_EQ(pixel[640 * 4], 0xEE) << "the layout's extra pixel is left alone";
    }
    for (std::size_t i = kStride * kRows; i < buffer.size(); ++i)
        ASSERT_EQ(buffer[i], 0xEE) << "nothing is written past the stated size";
}

TEST_F(CameraTest, ATooSmallBufferTakesOnlyTheRowsThatFitAndTheMainQueueWaitsForTheMainThread)
{
    GetGraphicsCaps().npot = kNPOTFull;
    constexpr std::size_t kStride = 640 * 4;
    // Rows are 2,560 bytes apart, so these 5,220 bytes hold two whole rows and 100 bytes of a
    // third.
    std::vector<std::uint8_t> buffer(kStride * 2 + 100, 0xEE);
    MyAVController controller;
    controller.InitCapture(0, 192, 144, 30, 0);
    EXPECT_FALSE(controller.IsFrontFacing());
    EXPECT_EQ(controller.GetCaptureSession()->GetSessionPreset(), CapturePreset::Low);
    controller.InitTexture(buffer.data(), kStride * 2 + 100);
    controller.Start();
    // The wait also ends if the controller is updated, so a frame copied without the main thread
    // fails the next check at once instead of timing out.
    ASSERT_TRUE(WaitFor([&] { return CaptureSession::CountMainQueueFrames() > 0 || controller.IsUpdated(); }));
    EXPECT_FALSE(controller.IsUpdated()) << "frames for the main queue wait for the main thread";
    // Delivery is part of the condition, since the handler runs only inside that call, on this
    // thread.
    ASSERT_TRUE(WaitFor([&] {
        CaptureSession::DeliverMainQueueFrames();
        return controller.IsUpdated();
    }));
    controller.Stop();
    // The copy starts from the frame's last row, so the two rows that fit are its bottom ones,
    // with reds 120 and 80.
    EXPECT_EQ(buffer[2], (kRows - 1) * 40);
    EXPECT_EQ(buffer[kStride + 2], (kRows - 2) * 40);
    for (std::size_t i = kStride * 2; i < buffer.size(); ++i)
        ASSERT_EQ(buffer[i], 0xEE) << "a row that does not fit whole is not copied";
}

// Two sessions on the main queue, each of whose handlers stops the other: whichever frame is handed over first
// stops the other session, whose waiting frame then never reaches its output.
TEST_F(CameraTest, AHandlerThatStopsAnotherSessionKeepsThatSessionsWaitingFrameFromItsOutput)
{
    CaptureSession first(GetCaptureDevices()[0]);
    CaptureSession second(GetCaptureDevices()[1]);
    // A plain int is enough, because both handlers run on this thread inside
    // DeliverMainQueueFrames.
    int handed = 0;
    first.SetOutput(
        [&](const std::shared_ptr<PixelBuffer>&) {
            ++handed;
            second.StopRunning();
        },
        30, "");
    second.SetOutput(
        [&](const std::shared_ptr<PixelBuffer>&) {
            ++handed;
            first.StopRunning();
        },
        30, "");
    first.StartRunning();
    second.StartRunning();
    // Each session queues one frame and then waits for it to be handed over.
    ASSERT_TRUE(WaitFor([] { return CaptureSession::CountMainQueueFrames() == 2; }));
    // The first handler takes away the other session's frame while the delivery is under way, so
    // the delivery cannot rely on the frames it found waiting at its start.
    CaptureSession::DeliverMainQueueFrames();
    EXPECT_EQ(handed, 1);
    // One of the two is already stopped, and a second stop must do no harm. Each handler refers to
    // the other session, so both are stopped before either is destroyed.
    first.StopRunning();
    second.StopRunning();
}

// A frame handed over with padded rows: the copy takes each row's own bytes, bottom row first, and a width that is a
// power of two keeps its layout even without sides that are not. A new capture forgets the buffer and the size.
TEST_F(CameraTest, ACopiedFrameTakesEachRowOfItsOwnAndANewCaptureStartsAfresh)
{
    GetGraphicsCaps().npot = kNPOTNone;
    auto frame = std::make_shared<PixelBuffer>();
    frame->width = 8;
    frame->height = 3;
    // A row has 32 bytes of pixels and 12 of padding, 44 in all. A copy that took the rows as 32
    // bytes apart would bring 0xEE into the second one.
    frame->bytesPerRow = 8 * 4 + 12;
    for (int row = 0; row < 3; ++row)
    {
        for (int x = 0; x < 8; ++x)
            frame->bytes.insert(frame->bytes.end(), {static_cast<std::uint8_t>(row + 1), 2, 3, 4});
        frame->bytes.insert(frame->bytes.end(), 12, 0xEE);
    }
    constexpr std::size_t kStride = 8 * 4;
    // The filler differs from the padding's 0xEE, so bytes left alone can be told from padding
    // copied by mistake.
    std::vector<std::uint8_t> buffer(kStride * 3 + 16, 0xCD);
    MyAVController controller;
    controller.InitCapture(0, 192, 144, 30, 0);
    controller.InitTexture(buffer.data(), kStride * 3);

    // Called directly, without a started session, the copy is complete on return and needs no
    // wait.
    controller.CaptureOutput(frame);

    EXPECT_TRUE(controller.IsUpdated());
    EXPECT_EQ(controller.GetWidth(), 8);
    EXPECT_EQ(controller.GetHeight(), 3);
    for (int row = 0; row < 3; ++row)
    {
        const std::uint8_t* copied = buffer.data() + static_cast<std::size_t>(row) * kStride;
        // The frame's rows are marked 1, 2 and 3 from the top, so the buffer's first row must
        // begin with 3.
        EXPECT_EQ(copied[0], 3 - row) << row;
        EXPECT_EQ(copied[kStride - 1], 4) << row;
    }
    EXPECT_THAT(std::vector(buffer.begin() + kStride * 3, buffer.end()), testing::Each(0xCD));

    controller.InitCapture(0, 192, 144, 30, 0);
    EXPECT_TRUE(controller.NeedInitTexture());
    EXPECT_EQ(controller.GetWidth(), 0);
    EXPECT_EQ(controller.GetHeight(), 0);
    // A null buffer of no size also counts as set up, and the next InitCapture must forget that
    // too.
    controller.InitTexture(nullptr, 0);
    EXPECT_FALSE(controller.NeedInitTexture());
    controller.InitCapture(0, 192, 144, 30, 0);
    EXPECT_TRUE(controller.NeedInitTexture()) << "nor the textures";
}

// Starting runs the session, on a thread of its own named for its queue; pausing stops it and keeps it, stopping
// lets it go.
TEST_F(CameraTest, PausingKeepsTheSessionAndStoppingLetsItGo)
{
    MyAVController controller;
    controller.InitCapture(0, 640, 480, 30, 1);
    controller.Start();
    ASSERT_NE(controller.GetCaptureSession(), nullptr);
    EXPECT_TRUE(controller.GetCaptureSession()->IsRunning());
    // Once a frame has come, the reading thread is surely running and can be looked for by name.
    ASSERT_TRUE(WaitFor([&] { return controller.IsUpdated(); }));
    std::vector<std::string> threads;
    // On Linux this folder has one entry for each thread of the process, and its comm file holds
    // the thread's name.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        threads.push_back(name);
    }
    EXPECT_THAT(threads, testing::Contains("cameraQueue"));
    controller.Pause();
    ASSERT_NE(controller.GetCaptureSession(), nullptr);
    EXPECT_FALSE(controller.GetCaptureSession()->IsRunning());
    controller.Stop();
    EXPECT_EQ(controller.GetCaptureSession(), nullptr);
}

TEST_F(CameraTest, ACameraOutsideTheListMakesNoSession)
{
    MyAVController controller;
    // The list has two cameras, so 2 is the first index past its end.
    controller.InitCapture(2, 640, 480, 30, 1);
    EXPECT_EQ(controller.GetCaptureSession(), nullptr);
    controller.InitCapture(-1, 640, 480, 30, 1);
    EXPECT_EQ(controller.GetCaptureSession(), nullptr);
    // With no session, starting and stopping must still be harmless.
    controller.Start();
    controller.Stop();
}

TEST_F(CameraTest, EachFrameIsUploadedIntoTheTextureOfTheEnginesID)
{
    auto& device = static_cast<GfxDeviceGLES20&>(Device());
    const TextureID texture = device.CreateTextureID();
    // The texture's rows, its first (the frame's top row) first: stretched over the window, the first is at the
    // bottom, as GL draws a texture.
    auto shownRows = [&] {
        SurfaceBlitter::DrawTexture(device.GetGLTextureName(texture), 0);
        std::vector<std::array<std::uint8_t, 4>> rows;
        // Samples the middle of each of the four bands. In a window 480 high, these would be the
        // heights 60, 180, 300 and 420, counted from the bottom.
        for (int row = 0; row < kRows; ++row)
            rows.push_back(ReadPixel(kWidth / 2, (row * kHeight + kHeight / 2) / kRows));
        return rows;
    };
    MyAVController controller;
    controller.InitCapture(0, 640, 480, 30, 0);
    controller.UpdateTexture(texture);
    EXPECT_EQ(device.GetGLTextureName(texture), 0u) << "no texture before it is asked for";
    controller.InitTexture(nullptr, 0);
    EXPECT_FALSE(controller.NeedInitTexture());
    controller.UpdateTexture(texture);
    EXPECT_EQ(device.GetGLTextureName(texture), 0u) << "nor before the first frame";

    controller.Start();
    ASSERT_TRUE(WaitFor([&] {
        CaptureSession::DeliverMainQueueFrames();
        return controller.IsUpdated();
    }));
    // Pausing keeps later camera frames from replacing the one uploaded here or the handmade one
    // below.
    controller.Pause();
    controller.UpdateTexture(texture);
    const unsigned first = device.GetGLTextureName(texture);
    ASSERT_NE(first, 0u);
    const auto camera = shownRows();
    SavePng("camera-texture");
    for (int row = 0; row < kRows; ++row)
        EXPECT_TRUE(IsNearColor(camera[static_cast<std::size_t>(row)], {row * 40, 0, 200, 255})) << row;

    // A frame with padded rows, of another size: the next texture takes it, and the one drawn is left alone.
    auto frame = std::make_shared<PixelBuffer>();
    frame->width = 8;
    frame->height = kRows;
    frame->bytesPerRow = 8 * 4 + 12;
    for (int row = 0; row < kRows; ++row)
    {
        // The first byte is blue here, so the rows show blues of 250, 190, 130 and 70 with a green
        // of 100, which no camera row has.
        for (int x = 0; x < 8; ++x)
            frame->bytes.insert(frame->bytes.end(), {static_cast<std::uint8_t>(250 - row * 60), 100, 0, 255});
        frame->bytes.insert(frame->bytes.end(), 12, 0xEE);
    }
    controller.CaptureOutput(frame);
    controller.UpdateTexture(texture);
    const unsigned second = device.GetGLTextureName(texture);
    EXPECT_NE(second, first) << "two textures in turn";
    const auto given = shownRows();
    for (int row = 0; row < kRows; ++row)
        EXPECT_TRUE(IsNearColor(given[static_cast<std::size_t>(row)], {0, 100, 250 - row * 60, 255})) << row;
    // Draws the earlier texture by its GL name, since the engine's ID now leads to the second one.
    // Its lowest band must still show the camera's top row, with blue 200 and no green.
    SurfaceBlitter::DrawTexture(first, 0);
    EXPECT_TRUE(IsNearColor(ReadPixel(kWidth / 2, kHeight / (2 * kRows)), {0, 0, 200, 255}));
    controller.Stop();
}
} // namespace
