// The real SDL player, writing to SDL's "disk" device instead of a sound card.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <unistd.h>
#include <vector>

#include <QTest>
#include <SDL.h>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <thread>

#include "GameDoubles.h"
#include "WindowGame.h"
#include "desktop/devices/SdlJoystick.h"
#include "desktop/devices/SdlRuntime.h"
#include "desktop/devices/SdlSound.h"
#include "desktop/window/MainWindow.h"
#include "desktop/devices/TickTimer.h"

namespace {

// A quiet square wave, far below the chime's loudness, so the two can be told apart.
void WriteQuietWave(const QString& path) {
    constexpr std::uint32_t rate = 22050, frames = rate / 5;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    auto u32 = [&](std::uint32_t v) { file.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { file.write(reinterpret_cast<const char*>(&v), 2); };
    file.write("RIFF");
    u32(36 + frames * 2);
    file.write("WAVEfmt ");
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    file.write("data");
    u32(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>((i / 20) % 2 ? 1000 : -1000));
}

// Loudest sample the device was given while the player ran.
int PlayAndMeasure(const QString& workDir, veltrix::SoundEffect effect) {
    const QString output = workDir + "/device.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.toLocal8Bit().constData(), 1);
    {
        SdlSound sound;
        EXPECT_TRUE(sound.Available());
        sound.Play(effect);
        QThread::msleep(500);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    QFile file(output);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    int loudest = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        std::int16_t s;
        std::memcpy(&s, bytes.constData() + i, 2);
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    }
    return loudest;
}

// A square wave of `amplitude` in the device's own format (44100 Hz, 16-bit
// stereo), so the device gets the file's samples unchanged.
void WriteDeviceWave(const QString& path, std::int16_t amplitude, std::uint32_t frames) {
    constexpr std::uint32_t rate = 44100;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    auto u32 = [&](std::uint32_t v) { file.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { file.write(reinterpret_cast<const char*>(&v), 2); };
    file.write("RIFF");
    u32(36 + frames * 4);
    file.write("WAVEfmt ");
    u32(16), u16(1), u16(2), u32(rate), u32(rate * 4), u16(4), u16(16);
    file.write("data");
    u32(frames * 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto sample = static_cast<std::uint16_t>((i / 20) % 2 ? amplitude : -amplitude);
        u16(sample), u16(sample);
    }
}

// Runs `script` with a player on SDL's disk device, lets the last effect
// finish and returns every sample the device was given. The device is
// opened before the script unless `openFirst` is false.
std::vector<std::int16_t> DeviceSamples(const QString& workDir, const std::function<void(SdlSound&)>& script,
                                        bool openFirst = true) {
    const QString output = workDir + "/device.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.toLocal8Bit().constData(), 1);
    {
        SdlSound sound;
        if (openFirst) {
            EXPECT_TRUE(sound.Available());
        }
        script(sound);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sound.Playing(); }, 10000));
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    QFile file(output);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    std::vector<std::int16_t> samples(static_cast<std::size_t>(bytes.size()) / 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

// Waits until the device has been given samples of `amplitude`: an open
// device writes silence meanwhile, so the file's size alone tells nothing.
void WaitUntilHeard(const QString& workDir, int amplitude) {
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QFile file(workDir + "/device.raw");
            if (!file.open(QIODevice::ReadOnly)) return false;
            const QByteArray bytes = file.readAll();
            for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
                std::int16_t s;
                std::memcpy(&s, bytes.constData() + i, 2);
                if (std::abs(static_cast<int>(s)) == amplitude) return true;
            }
            return false;
        },
        10000));
}

std::size_t CountOf(const std::vector<std::int16_t>& samples, int amplitude) {
    return static_cast<std::size_t>(
        std::count_if(samples.begin(), samples.end(), [&](std::int16_t s) { return std::abs(s) == amplitude; }));
}

class SoundPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        saved = QDir::currentPath();
        ASSERT_TRUE(QDir(dir.path()).mkpath("game/sounds"));
        ASSERT_TRUE(QDir(dir.path()).mkpath("elsewhere"));
        WriteQuietWave(dir.path() + "/game/sounds/eat.wav");
    }
    void TearDown() override { QDir::setCurrent(saved); }
    QTemporaryDir dir;
    QString saved;
};

} // namespace

TEST_F(SoundPlayer, PlaysThePresentFileRelativeToTheCurrentDirectory) {
    ASSERT_TRUE(QDir::setCurrent(dir.path() + "/game"));
    const int loudest = PlayAndMeasure(dir.path(), veltrix::SoundEffect::Eat);
    EXPECT_GT(loudest, 500) << "the file's samples reach the device";
    EXPECT_LT(loudest, 2000) << "and it is the file, not the chime";
}

TEST_F(SoundPlayer, MissingFilePlaysTheChimeInstead) {
    ASSERT_TRUE(QDir::setCurrent(dir.path() + "/elsewhere"));
    EXPECT_GT(PlayAndMeasure(dir.path(), veltrix::SoundEffect::Eat), 4000);
}

// Each effect plays its own file: told apart by loudness.
TEST_F(SoundPlayer, EachEffectPlaysItsOwnFile) {
    const struct {
        veltrix::SoundEffect effect;
        const char* file;
        std::int16_t amplitude;
    } cases[] = {{veltrix::SoundEffect::Start, "begin.wav", 1100},
                 {veltrix::SoundEffect::Eat, "eat.wav", 1300},
                 {veltrix::SoundEffect::Level, "level.wav", 1500},
                 {veltrix::SoundEffect::GameOver, "over.wav", 1700}};
    for (const auto& c : cases) WriteDeviceWave(dir.path() + "/game/sounds/" + c.file, c.amplitude, 4410);
    ASSERT_TRUE(QDir::setCurrent(dir.path() + "/game"));
    for (const auto& c : cases) {
        const auto samples = DeviceSamples(dir.path(), [&](SdlSound& sound) { sound.Play(c.effect); });
        EXPECT_EQ(CountOf(samples, c.amplitude), 4410u * 2) << c.file;
        EXPECT_EQ(std::count_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; }), 4410 * 2)
            << c.file << ": nothing but the file";
    }
}

// A new effect cuts the one still playing: none of the old one's samples
// reach the device after the new one has begun.
TEST_F(SoundPlayer, NewEffectReplacesTheOneStillPlaying) {
    WriteDeviceWave(dir.path() + "/game/sounds/begin.wav", 1100, 44100 * 2);
    WriteDeviceWave(dir.path() + "/game/sounds/level.wav", 1500, 4410);
    ASSERT_TRUE(QDir::setCurrent(dir.path() + "/game"));
    const auto samples = DeviceSamples(dir.path(), [&](SdlSound& sound) {
        sound.Play(veltrix::SoundEffect::Start);
        WaitUntilHeard(dir.path(), 1100);
        sound.Play(veltrix::SoundEffect::Level);
    });
    const auto first = std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return std::abs(s) == 1500; });
    ASSERT_NE(first, samples.end()) << "the new effect was not heard";
    EXPECT_GT(CountOf({samples.begin(), first}, 1100), 0u) << "the first effect was heard before";
    EXPECT_LT(CountOf({samples.begin(), first}, 1100), 44100u * 2 * 2) << "and not to its end";
    EXPECT_EQ(CountOf({first, samples.end()}, 1100), 0u) << "the first effect goes on after the new one began";
    EXPECT_EQ(CountOf({first, samples.end()}, 1500), 4410u * 2);
}

// Switching the effects off from the menu silences the next ones; the one
// already playing plays to its end.
TEST_F(SoundPlayer, SwitchingSoundOffLetsThePlayingEffectFinish) {
    constexpr std::uint32_t frames = 44100 / 2;
    WriteDeviceWave(dir.path() + "/game/sounds/begin.wav", 1100, frames);
    ASSERT_TRUE(QDir::setCurrent(dir.path() + "/game"));
    const auto samples = DeviceSamples(dir.path(), [&](SdlSound& sound) {
        MainWindow form{sound};
        form.Item("newGameAction")->trigger();
        veltrix::testing::StopTicks(form);  // no ticks: no other effect
        form.Item("soundOffAction")->trigger();
        EXPECT_FALSE(form.State().Settings.SoundEffects);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sound.Playing(); }, 10000));
    });
    EXPECT_EQ(CountOf(samples, 1100), frames * 2);
}

// Without any sound device the effects still run their course on SDL's
// dummy device, so the game behaves the same, only silent.
TEST(SoundPlayerDevice, WithoutAnyDeviceEffectsStillRunTheirCourse) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("sounds"));
    WriteDeviceWave(dir.path() + "/sounds/eat.wav", 1100, 4410);
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        SdlSound sound;  // falls back to the dummy device
        EXPECT_TRUE(sound.Available());
        sound.Play(veltrix::SoundEffect::Eat);
        EXPECT_TRUE(sound.Playing());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sound.Playing(); }, 10000)) << "the effect ends by itself";
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    QDir::setCurrent(saved);
}

namespace {

// Threads of SDL's audio device in this process.
int AudioDeviceThreads() {
    int count = 0;
    for (const QFileInfo& task : QDir("/proc/self/task").entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(task.filePath() + "/comm");
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("SDLAudio")) ++count;
    }
    return count;
}

} // namespace

// An open device keeps an audio thread awake mixing silence; once nothing
// has played for a while the device is closed, and the next effect opens it
// again and plays in full.
TEST_F(SoundPlayer, TheDeviceClosesWhenQuietAndOpensAgainForTheNextEffect) {
    WriteDeviceWave(dir.path() + "/game/sounds/eat.wav", 1100, 4410);
    ASSERT_TRUE(QDir::setCurrent(dir.path() + "/game"));
    // Open long enough for a slow machine to name the audio thread.
    SdlSound sound(std::chrono::seconds(1));
    ASSERT_TRUE(sound.Available());
    // SDL's audio thread names itself once it runs, some time after the open.
    EXPECT_TRUE(QTest::qWaitFor([] { return AudioDeviceThreads() > 0; }, 10000)) << "no audio thread for the open device";
    sound.Play(veltrix::SoundEffect::Eat);
    EXPECT_TRUE(sound.Playing());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sound.DeviceOpen(); }, 10000)) << "the device stays open";
    EXPECT_EQ(AudioDeviceThreads(), 0) << "an audio thread still runs";
    sound.Play(veltrix::SoundEffect::Eat);
    EXPECT_TRUE(sound.DeviceOpen());
    EXPECT_TRUE(sound.Playing());
}

// A player that has played nothing holds no device, so a game that is only
// looked at runs no audio thread; the first effect opens the device and is
// heard in full.
TEST_F(SoundPlayer, NothingOpensBeforeTheFirstEffect) {
    WriteDeviceWave(dir.path() + "/game/sounds/begin.wav", 1100, 4410);
    ASSERT_TRUE(QDir::setCurrent(dir.path() + "/game"));
    const auto samples = DeviceSamples(
        dir.path(),
        [&](SdlSound& sound) {
            QThread::msleep(200);
            EXPECT_FALSE(sound.DeviceOpen());
            EXPECT_EQ(AudioDeviceThreads(), 0);
            EXPECT_FALSE(QFileInfo::exists(dir.path() + "/device.raw"));
            sound.Play(veltrix::SoundEffect::Start);
            EXPECT_TRUE(sound.DeviceOpen());
        },
        false);
    EXPECT_EQ(CountOf(samples, 1100), 4410u * 2);
}

// Effects are read at each play, so the file as it is then is heard: a
// changed file sounds changed and a removed one gives the chime.
TEST_F(SoundPlayer, AChangedOrRemovedFileIsNoticedAtTheNextPlay) {
    const QString eat = dir.path() + "/game/sounds/eat.wav";
    ASSERT_TRUE(QDir::setCurrent(dir.path() + "/game"));
    const auto samples = DeviceSamples(dir.path(), [&](SdlSound& sound) {
        auto playToTheEnd = [&] {
            sound.Play(veltrix::SoundEffect::Eat);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !sound.Playing(); }, 10000));
        };
        WriteDeviceWave(eat, 1100, 4410);
        playToTheEnd();
        WriteDeviceWave(eat, 1300, 4410);
        playToTheEnd();
        QFile::remove(eat);
        playToTheEnd();
    });
    // The files are quiet; the chime is far louder.
    const auto chime = std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return std::abs(s) > 2000; });
    ASSERT_NE(chime, samples.end()) << "no chime for the removed file";
    const std::vector<std::int16_t> files(samples.begin(), chime);
    EXPECT_EQ(CountOf(files, 1100), 4410u * 2);
    EXPECT_EQ(CountOf(files, 1300), 4410u * 2);
}

namespace {

// Polls `condition` until it holds or a generous deadline passes.
bool Eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A sound device that never answers: SDL's disk device writing into a FIFO
// that nobody reads, so the open of the FIFO inside SDL_OpenAudioDevice
// blocks, with the SDL start lock held, until the FIFO is opened for reading.
class SoundDeviceThatHangs : public ::testing::Test {
protected:
    void SetUp() override {
        // Writes into the FIFO after its reader went would end the tests.
        std::signal(SIGPIPE, SIG_IGN);
        ASSERT_TRUE(dir.isValid());
        fifo = (dir.path() + "/device.fifo").toStdString();
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", fifo.c_str(), 1);
        sdl = LoadSdl();
        ASSERT_NE(sdl, nullptr);
        controllersWereUp = SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
    }

    void TearDown() override {
        Unblock();
        for (auto& call : calls) call.wait();
        sound.reset();
        pads.reset();
        EXPECT_TRUE(drained.get()) << "the player never let go of the device once it answered";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        EXPECT_TRUE(Eventually([&] { return (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) == controllersWereUp; }))
            << "gamepad support was never stopped";
    }

    // Plays an effect and waits until the player's thread is stuck opening
    // the device, holding the start lock.
    void HangTheSoundThread() {
        sound = std::make_unique<SdlSound>();
        sound->Play(veltrix::SoundEffect::Eat);
        ASSERT_TRUE(Eventually([&] { return !TryLockSdlStart(*sdl).owns_lock(); }))
            << "the player never took the start lock";
    }

    // Runs `call` on a thread of its own; it must be done within a bound
    // that a call waiting for the device (until Unblock) never meets.
    bool ReturnsWhileTheDeviceHangs(std::function<void()> call) {
        calls.push_back(std::async(std::launch::async, std::move(call)));
        return calls.back().wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    }

    // Opens the FIFO for reading, which lets the device's open return, and
    // reads it until the player closes the device.
    void Unblock() {
        if (drained.valid()) return;
        drained = std::async(std::launch::async, [path = fifo] {
            const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
            if (fd < 0) return false;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            bool closed = false;
            char buffer[65536];
            while (!closed && std::chrono::steady_clock::now() < deadline) {
                // A FIFO reports no hang-up before its first writer came.
                pollfd ready{fd, POLLIN, 0};
                if (poll(&ready, 1, 100) <= 0) continue;
                const ssize_t got = read(fd, buffer, sizeof buffer);
                closed = got == 0;
            }
            close(fd);
            return closed;
        });
    }

    QTemporaryDir dir;
    std::string fifo;
    const SdlLibrary* sdl = nullptr;
    bool controllersWereUp = false;
    std::unique_ptr<SdlSound> sound;
    std::unique_ptr<SdlJoystick> pads;
    std::vector<std::future<void>> calls;
    std::future<bool> drained;
};

} // namespace

// The game's thread reads the gamepads at every tick; their first read
// starts gamepad support, which must not wait for the sound device.
TEST_F(SoundDeviceThatHangs, GamepadsAreReadMeanwhile) {
    HangTheSoundThread();
    pads = std::make_unique<SdlJoystick>();
    EXPECT_TRUE(ReturnsWhileTheDeviceHangs([&] { pads->Read(); })) << "a gamepad read waits for the sound device";
    Unblock();
    EXPECT_TRUE(Eventually([&] {
        pads->Read();
        return pads->Started();
    })) << "gamepad support never started once the sound device answered";
}

// Quit ends the sound player and the gamepads without waiting for a device
// that does not answer.
TEST_F(SoundDeviceThatHangs, QuitDoesNotWaitForIt) {
    pads = std::make_unique<SdlJoystick>();
    pads->Read();
    if (!pads->Available()) GTEST_SKIP() << "no SDL controller support";
    HangTheSoundThread();
    EXPECT_TRUE(ReturnsWhileTheDeviceHangs([&] { pads.reset(); })) << "closing the gamepads waits for the sound device";
    EXPECT_TRUE(ReturnsWhileTheDeviceHangs([&] { sound.reset(); })) << "closing the sound player waits for its device";
}
