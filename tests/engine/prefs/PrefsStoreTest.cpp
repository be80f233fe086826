/*
 * Checks a store of named integers that is kept as one JSON object on disk, from a plain restart
 * to several processes saving at once. Tests put a file in place by hand or through one store,
 * open another store on the same path to stand for the next start, and compare values, the dirty
 * flag, the folder's contents and the log. The fixture gives each test a fresh folder and keeps
 * the log quiet, so a warning can only be checked when the call that causes it runs inside
 * `CaptureLog`. The crash tests fork children that save in a loop and report through pipes, and
 * the parent reaps a writer before it judges the file that writer left.
 */
#include "engine/prefs/PrefsStore.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <poll.h>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Engine::Log;
using Engine::PrefsStore;

namespace {

// Reads in binary so that comparisons see the exact bytes. A file that cannot be opened gives an
// empty string, the same as an empty file.
std::string ReadText(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << text;
}

// Directory iteration has no fixed order, so the names are sorted to let callers compare them with
// a literal list.
std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Resumes after the whole match, so overlapping occurrences count once. `part` must not be empty,
// or the search would never move forward.
int CountOccurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

int Warnings(const std::string& log) {
    return CountOccurrences(log, "prairie: warning:");
}

// Runs `action` with the log switched on and returns what it wrote.
std::string CaptureLog(const std::function<void()>& action) {
    // The capture takes stderr, and only one such capture can be open at a time, so calls to this
    // helper must not be nested. It leaves the log quiet again, which is the state `SetUp`
    // establishes.
    Log::SetQuiet(false);
    testing::internal::CaptureStderr();
    action();
    const std::string log = testing::internal::GetCapturedStderr();
    Log::SetQuiet(true);
    return log;
}

std::string SlotKey(int slot) {
    return "slot-" + std::to_string(slot);
}

constexpr int WriterSlots = 200;

// The child side of the crash test: saves ever newer generations, every slot holding the generation, until
// it is killed. Tells the parent through `readyFd` once the first save is on disk.
[[noreturn]] void RunWriter(const fs::path& file, int readyFd) {
    PrefsStore store(file);
    // Goes on from the generation already on disk, so the numbers keep rising from one writer to
    // the next and the parent can notice a file that went back.
    int generation = store.GetInt(SlotKey(0));
    for (int save = 0; save < 100000; ++save) {
        ++generation;
        // All slots get the same number before the single save, so a file that mixed two saves
        // would show slots that differ.
        for (int slot = 0; slot < WriterSlots; ++slot)
            store.SetInt(SlotKey(slot), generation);
        if (!store.Save())
            _exit(1);
        // Only the first save is announced. From then on the parent may kill this process at any
        // point, knowing that at least one save was finished.
        if (save == 0) {
            const char ready = 'r';
            if (::write(readyFd, &ready, 1) != 1)
                _exit(1);
            ::close(readyFd);
        }
    }
    // `_exit` ends the child without running exit handlers or flushing stdio buffers copied from
    // the parent, so the test program's own shutdown happens once, in the parent.
    _exit(0);
}

// A process that saves its own setting `count` times, with values rising from `first`, and sends each
// value through `reportFd` once its save is finished.
[[noreturn]] void RunSettingWriter(const fs::path& file, const std::string& key, int first, int count,
                                   int reportFd) {
    PrefsStore store(file);
    // With `first` 41 and `count` 40 the values run from 41 to 80. The report follows the save, so
    // a kill between the two leaves the file one value ahead of what the parent was told.
    for (int value = first; value < first + count; ++value) {
        store.SetInt(key, value);
        if (!store.Save())
            _exit(1);
        // A write this small goes into a pipe whole, so the parent never sees half a number. All
        // the reports of one round also fit in the pipe's buffer, so the writer does not block
        // although the parent reads only after it has ended.
        if (::write(reportFd, &value, sizeof value) != static_cast<ssize_t>(sizeof value))
            _exit(1);
    }
    _exit(0);
}

// A process that reads the file over and over as a starting game would, until `stopFd` is closed: every
// read must find a whole object with each key, and no value may go back. Exits 0 when all were sound.
[[noreturn]] void RunReader(const fs::path& file, const std::vector<std::string>& keys, int stopFd) {
    std::map<std::string, int64_t> last;
    for (int read = 0;; ++read) {
        pollfd stop{stopFd, POLLIN, 0};
        // The zero timeout makes this a check without a wait. Nothing is ever written to the pipe:
        // closing its last write end raises a hang-up, which `poll` reports even though only
        // `POLLIN` was asked for. Checking before the read means one more full read is done after
        // the stop.
        const bool stopping = ::poll(&stop, 1, 0) != 0;
        const std::string text = ReadText(file);
        // With exceptions turned off, text that does not parse gives a discarded value, which is
        // not an object. An empty or cut-off file therefore ends in the branch below.
        const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
        if (!document.is_object()) {
            std::fprintf(stderr, "read %d found no object in %zu bytes: %s\n", read, text.size(),
                         text.c_str());
            _exit(1);
        }
        for (const std::string& key : keys) {
            const auto value = document.find(key);
            // The order of the tests matters: the value is fetched only once it is known to exist
            // and to be an integer. `last[key]` starts at 0, so the seeded 0 passes on the first
            // read, while a later 5 after a 6 fails.
            if (value == document.end() || !value->is_number_integer() || value->get<int64_t>() < last[key]) {
                std::fprintf(stderr, "read %d: %s lost or gone back in %s\n", read, key.c_str(),
                             text.c_str());
                _exit(1);
            }
            last[key] = value->get<int64_t>();
        }
        // A stop seen on the very first read counts as a failure, because a single read says
        // nothing about values seen while others were saving.
        if (stopping)
            _exit(read > 0 ? 0 : 1);
    }
}

// `child` must not return, or the forked copy would carry on with the rest of the test. A failed
// fork gives a negative pid, which the callers check.
template <class Child> pid_t Spawn(Child child) {
    const pid_t pid = ::fork();
    if (pid == 0)
        child();
    return pid;
}

// The values a writer reported, read once it has ended; its last finished save, or `none`.
int LastReported(int reportFd, int none) {
    // The loop ends when `read` meets the end of the pipe, which needs every write end closed, the
    // caller's own copy included. A writer killed before its first report leaves `none` as the
    // answer.
    int value = none;
    int next = 0;
    while (::read(reportFd, &next, sizeof next) == static_cast<ssize_t>(sizeof next))
        value = next;
    return value;
}

class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // `mkdtemp` replaces the X's in place, so it needs a writable string, and `pattern` holds
        // the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "prairie-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
        Log::SetQuiet(true);
    }

    void TearDown() override {
        Log::SetQuiet(false);
        // The overload taking an error code does not throw for a file system error, so a failed
        // clean-up cannot fail a test that has passed.
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }

    fs::path _folder;
};

TEST_F(PrefsStoreTest, ValuesSurviveARestart) {
    struct Entry {
        std::string key;
        int value;
    };
    // The keys cover what JSON must escape as well as the limits of int. The length 10 keeps the
    // text after the NUL, which would otherwise end the key at `nul`. The accented key is split
    // into two literals because the `f` after `\xA9` would be read as another hex digit.
    const std::vector<Entry> entries = {
        {"_lvl", 3},
        {"_slvl", std::numeric_limits<int>::max()},
        {"lowest", std::numeric_limits<int>::min()},
        {"zero", 0},
        {"", -1},
        {"quote\" back\\slash", 7},
        {"line\nbreak\ttab", 8},
        {std::string("nul\0inside", 10), 9},
        {"pr\xC3\xA9"
         "fs \xE2\x9C\x93",
         10},
    };
    // The folder does not exist yet: the first save creates it.
    const fs::path file = _folder / "data" / "prairie" / "prefs.json";

    const std::string log = CaptureLog([&] {
        PrefsStore store(file);
        for (const Entry& entry : entries)
            store.SetInt(entry.key, entry.value);
        EXPECT_TRUE(store.Save());
        EXPECT_FALSE(store.Dirty());
    });
    EXPECT_EQ(log, "");

    const PrefsStore restarted(file);
    for (const Entry& entry : entries) {
        EXPECT_TRUE(restarted.HasKey(entry.key)) << entry.key;
        // The fallback 12345 is held by no entry, so a lost key cannot pass for a stored one.
        EXPECT_EQ(restarted.GetInt(entry.key, 12345), entry.value) << entry.key;
    }
    EXPECT_FALSE(restarted.HasKey("nul"));
    EXPECT_EQ(restarted.GetInt("missing", 42), 42);
    EXPECT_FALSE(restarted.Dirty());
    // Only the finished file may remain in the folder, with no working file beside it.
    EXPECT_EQ(FolderEntries(file.parent_path()), std::vector<std::string>{"prefs.json"});
}

// Each deletion is checked through a store opened later on the same path, so removing a key from
// memory alone would not pass. Deleting a key that exists marks the store dirty, for one key and
// for all of them.
TEST_F(PrefsStoreTest, DeletionsReachTheFile) {
    const fs::path file = _folder / "prefs.json";
    {
        PrefsStore store(file);
        store.SetInt("_lvl", 2);
        store.SetInt("_slvl", 5);
        store.SetInt("_attr", 1);
        ASSERT_TRUE(store.Save());
        store.DeleteKey("_slvl");
        EXPECT_TRUE(store.Dirty());
        ASSERT_TRUE(store.Save());
    }
    {
        PrefsStore store(file);
        EXPECT_EQ(store.GetInt("_lvl"), 2);
        EXPECT_FALSE(store.HasKey("_slvl"));
        EXPECT_EQ(store.GetInt("_attr"), 1);
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("_lvl"));
        EXPECT_TRUE(store.Dirty());
        ASSERT_TRUE(store.Save());
    }
    const PrefsStore store(file);
    EXPECT_FALSE(store.HasKey("_lvl"));
    EXPECT_FALSE(store.HasKey("_attr"));
}

// Deleting from an empty store and setting a value it already holds are not changes, so neither
// asks for a save.
TEST_F(PrefsStoreTest, DirtyOnlyWhenAValueChanges) {
    PrefsStore store(_folder / "prefs.json");
    EXPECT_FALSE(store.Dirty());
    store.DeleteAll();
    store.DeleteKey("absent");
    EXPECT_FALSE(store.Dirty());

    store.SetInt("_lvl", 1);
    EXPECT_TRUE(store.Dirty());
    ASSERT_TRUE(store.Save());
    store.SetInt("_lvl", 1);
    EXPECT_FALSE(store.Dirty());
    store.SetInt("_lvl", 2);
    EXPECT_TRUE(store.Dirty());
}

TEST_F(PrefsStoreTest, ReadsHandWrittenFilesAtTheIntegerLimits) {
    const fs::path file = _folder / "prefs.json";
    WriteText(file, R"({ "max": 2147483647, "min": -2147483648, "_lvl": 0 })");
    // The optional lets the constructor, which reads the file, run inside the capture while the
    // store itself lives on for the checks after it.
    std::optional<PrefsStore> store;
    const std::string log = CaptureLog([&] { store.emplace(file); });
    EXPECT_EQ(log, "");
    EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_TRUE(store->HasKey("_lvl"));
}

TEST_F(PrefsStoreTest, DamagedFileIsKeptAsideAndReportedOnce) {
    struct Case {
        const char* name;
        std::string contents;
    };
    // The last three cases are valid JSON but not objects, and they are treated like text that
    // does not parse.
    const Case cases[] = {
        {"garbage", "\x01\x02 not json at all \xFF"},
        {"empty", ""},
        {"truncated", R"({ "_lvl": 3, "_slvl": )"},
        {"array", "[1, 2, 3]"},
        {"bare number", "7"},
        {"string", R"("_lvl")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a folder of its own, so the single entry found later proves that the file
        // was moved aside and not copied.
        const fs::path folder = _folder / c.name;
        fs::create_directories(folder);
        const fs::path file = folder / "prefs.json";
        WriteText(file, c.contents);

        std::optional<PrefsStore> store;
        const std::string log = CaptureLog([&] { store.emplace(file); });
        EXPECT_EQ(Warnings(log), 1) << log;
        EXPECT_FALSE(store->HasKey("_lvl"));
        EXPECT_FALSE(store->HasKey("_slvl"));
        // Nothing has been set yet, so the store sees nothing to save even though its file is gone
        // from the path.
        EXPECT_FALSE(store->Dirty());

        const std::vector<std::string> entries = FolderEntries(folder);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].rfind("prefs.json.damaged-", 0), 0u) << entries[0];
        EXPECT_EQ(ReadText(folder / entries[0]), c.contents);

        // The store works on from defaults, and the next start reads the new file without complaint.
        const std::string later = CaptureLog([&] {
            store->SetInt("_lvl", 4);
            EXPECT_TRUE(store->Save());
            const PrefsStore restarted(file);
            EXPECT_EQ(restarted.GetInt("_lvl"), 4);
        });
        EXPECT_EQ(later, "");
        EXPECT_EQ(ReadText(folder / entries[0]), c.contents);
    }
}

// A setting of the wrong type, or one no int holds, costs that setting alone: the progress beside it stays,
// the warning names the key, and the next save writes the file without it.
TEST_F(PrefsStoreTest, BadValueResetsOnlyItsKey) {
    struct Case {
        const char* key;
        const char* value;
    };
    // `75.0` is refused although it is a whole number, since it is written as a fraction. The two
    // `_lvl` values lie one step beyond each limit of int, and the `_slvl` value is too long even
    // for 64 bits.
    const Case cases[] = {
        {"_vol", "75.0"},        {"_vol", "1e9"},
        {"_vol", R"("loud")"},   {"_mute", "2.5"},
        {"_win_w", "1e30"},      {"_full", "true"},
        {"_amb", "null"},        {"_win_h", R"({ "value": 1 })"},
        {"_win_x", "[1, 2]"},    {"_lvl", "2147483648"},
        {"_lvl", "-2147483649"}, {"_slvl", "123456789012345678901234567890"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + ": " + c.value);
        const fs::path folder = _folder / "case";
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path file = folder / "prefs.json";
        // Good progress and settings, with the bad value in place of one of them.
        const std::map<std::string, int> good = {{"_attr", 1}, {"_lvl", 7}, {"_slvl", 12}, {"_vol", 40}};
        // For the first case this builds `{ "_vol": 75.0, "_attr": 1, "_lvl": 7, "_slvl": 12 }`:
        // the good `_vol` is left out so that the key appears once.
        std::string text = "{ \"" + std::string(c.key) + "\": " + c.value;
        for (const auto& [key, value] : good)
            if (key != c.key)
                text += ", \"" + key + "\": " + std::to_string(value);
        WriteText(file, text + " }");

        std::optional<PrefsStore> store;
        const std::string log = CaptureLog([&] { store.emplace(file); });
        EXPECT_EQ(Warnings(log), 1) << log;
        EXPECT_NE(log.find("\"" + std::string(c.key) + "\""), std::string::npos) << log;
        EXPECT_FALSE(store->HasKey(c.key));
        for (const auto& [key, value] : good)
            if (key != c.key) {
                EXPECT_EQ(store->GetInt(key, -1), value) << key;
            }

        // Dropping the bad key makes memory differ from the file, so the store starts out dirty
        // and the next save cleans the file.
        EXPECT_TRUE(store->Dirty());
        // Told once: the save that takes the value out of the file says nothing more.
        EXPECT_EQ(CaptureLog([&] { EXPECT_TRUE(store->Save()); }), "");
        EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"prefs.json"});
        std::optional<PrefsStore> restarted;
        EXPECT_EQ(CaptureLog([&] { restarted.emplace(file); }), "");
        EXPECT_EQ(restarted->Values(), store->Values());
    }
}

// A value of the right type but outside what its reader takes is reset the same way, when it is read.
TEST_F(PrefsStoreTest, ValueOutOfItsRangeIsResetWhenRead) {
    const fs::path file = _folder / "prefs.json";
    WriteText(file, R"({ "_lvl": 3, "_vol": 150, "_mute": 1 })");
    PrefsStore store(file);
    int volume = 0;
    // 150 lies above 100, so the read gives the fallback, which is 100 here, and forgets the key.
    // That is why the save further down writes a file without `_vol`.
    const std::string log = CaptureLog([&] { volume = store.GetIntInRange("_vol", 100, 0, 100); });
    EXPECT_EQ(volume, 100);
    EXPECT_EQ(Warnings(log), 1) << log;
    EXPECT_NE(log.find("\"_vol\" (150) is outside 0 to 100"), std::string::npos) << log;
    // The limits belong to the range: 1 is accepted with 1 as the upper one, and without a
    // warning.
    EXPECT_EQ(CaptureLog([&] { EXPECT_EQ(store.GetIntInRange("_mute", 0, 0, 1), 1); }), "");
    // The fallback is returned as given for a missing key, even when it lies outside the range.
    EXPECT_EQ(store.GetIntInRange("absent", 9, 0, 1), 9);
    ASSERT_TRUE(store.Save());
    const PrefsStore restarted(file);
    EXPECT_FALSE(restarted.HasKey("_vol"));
    EXPECT_EQ(restarted.GetInt("_lvl"), 3);
    EXPECT_EQ(restarted.GetInt("_mute"), 1);
}

// What is at the path but cannot be read is neither moved nor written over: the run keeps its progress
// in memory, and every save says it did not reach the disk.
TEST_F(PrefsStoreTest, UnreadablePathIsLeftAloneForTheWholeRun) {
    const fs::path folderAtPath = _folder / "folder" / "prefs.json";
    fs::create_directories(folderAtPath);
    WriteText(folderAtPath / "inside.txt", "kept");
    const fs::path pipeAtPath = _folder / "pipe" / "prefs.json";
    fs::create_directories(pipeAtPath.parent_path());
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a store
    // that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo(pipeAtPath.c_str(), 0644), 0);

    for (const fs::path& file : {folderAtPath, pipeAtPath}) {
        SCOPED_TRACE(file.string());
        std::optional<PrefsStore> store;
        const std::string log = CaptureLog([&] { store.emplace(file); });
        EXPECT_EQ(Warnings(log), 1) << log;
        EXPECT_NE(log.find(file.string()), std::string::npos) << log;
        store->SetInt("_lvl", 3);
        EXPECT_EQ(store->GetInt("_lvl"), 3);
        EXPECT_FALSE(store->Save());
        EXPECT_TRUE(store->Dirty());
        // Neither a copy set aside nor a working file may appear next to the path.
        EXPECT_EQ(FolderEntries(file.parent_path()), std::vector<std::string>{"prefs.json"});
    }
    EXPECT_TRUE(fs::is_directory(folderAtPath));
    EXPECT_EQ(ReadText(folderAtPath / "inside.txt"), "kept");
    EXPECT_TRUE(fs::is_fifo(pipeAtPath));
}

// Both stores find a damaged file at the same path, one straight after the other, so the second
// copy needs a name of its own. The contents are compared and not the names, sorted because the
// order of the names is not part of the check.
TEST_F(PrefsStoreTest, SecondDamagedFileDoesNotReplaceTheFirstCopy) {
    const fs::path file = _folder / "prefs.json";
    WriteText(file, "first damage");
    PrefsStore first(file);
    WriteText(file, "second damage");
    PrefsStore second(file);

    std::vector<std::string> copies;
    for (const std::string& name : FolderEntries(_folder))
        copies.push_back(ReadText(_folder / name));
    std::sort(copies.begin(), copies.end());
    EXPECT_EQ(copies, (std::vector<std::string>{"first damage", "second damage"}));
}

TEST_F(PrefsStoreTest, WriterKilledMidSaveLeavesTheOldOrTheNewFile) {
    const fs::path file = _folder / "prefs.json";
    {
        PrefsStore seed(file);
        for (int slot = 0; slot < WriterSlots; ++slot)
            seed.SetInt(SlotKey(slot), 0);
        ASSERT_TRUE(seed.Save());
    }

    // The pause before each kill only spreads the kills over the save; no outcome depends on it.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> pauseMicroseconds(0, 3000);
    int lastGeneration = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            ::close(ready[0]);
            RunWriter(file, ready[1]);
        }
        ::close(ready[1]);
        char signal = 0;
        // Waits until the writer has finished one save, or returns 0 if it ended without one. That
        // works only because the parent has already closed its own write end.
        const ssize_t got = ::read(ready[0], &signal, 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(pauseMicroseconds(random)));
        ::kill(writer, SIGKILL);
        int status = 0;
        // Once the writer is reaped nothing can change the file during the checks below. Both
        // outcomes are judged only after this, so a failed check leaves no writer running.
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        ASSERT_EQ(got, 1) << "the writer failed before its first save";
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "a save failed in the writer";

        std::optional<PrefsStore> reader;
        const std::string log = CaptureLog([&] { reader.emplace(file); });
        // A kill in the middle of a save must not make the next start complain.
        ASSERT_EQ(log, "");
        ASSERT_TRUE(reader->HasKey(SlotKey(0)));
        const int generation = reader->GetInt(SlotKey(0));
        EXPECT_GE(generation, lastGeneration);
        // Every slot must match slot 0. The fallback -1 is never a generation, so a missing slot
        // fails too.
        for (int slot = 1; slot < WriterSlots; ++slot)
            ASSERT_EQ(reader->GetInt(SlotKey(slot), -1), generation) << SlotKey(slot);
        lastGeneration = generation;
    }
    EXPECT_GT(lastGeneration, 0);
    for (const std::string& name : FolderEntries(_folder))
        EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
}

// Two copies of the game saving different settings into one file, one of them killed now and then, and a
// third reading all along: no read finds an empty or partial file, and no finished save is lost.
TEST_F(PrefsStoreTest, TwoWritersAndAReaderLoseNothingWhenOneIsKilled) {
    const fs::path file = _folder / "prefs.json";
    const std::vector<std::string> keys = {"_vol", "_win_w"};
    {
        PrefsStore seed(file);
        for (const std::string& key : keys)
            seed.SetInt(key, 0);
        // No writer sets this key, so it must come through every save and every kill unchanged.
        seed.SetInt("_lvl", 4);
        ASSERT_TRUE(seed.Save());
    }
    int stop[2];
    ASSERT_EQ(::pipe(stop), 0);
    // The reader is forked first and runs through all the rounds. It closes its own copy of the
    // write end, as each writer does, since any copy left open would hide the hang-up that tells
    // it to stop.
    const pid_t reader = Spawn([&] {
        ::close(stop[1]);
        RunReader(file, keys, stop[0]);
    });
    ASSERT_GT(reader, 0);
    ::close(stop[0]);

    // The pause before a kill only spreads the kills over the saves; no outcome depends on it.
    std::mt19937 random(20270103);
    std::uniform_int_distribution<int> pauseMicroseconds(0, 20000);
    std::vector<int> finished(keys.size(), 0);
    // Rounds 0 to 19 each pick a writer to kill, and rounds 20 to 23 let both finish.
    constexpr int Rounds = 24;
    constexpr int SavesPerRound = 40;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The last rounds kill nobody, so that both writers' final values can be checked exactly.
        const int victim = round < Rounds - 4 ? static_cast<int>(random() % keys.size()) : -1;
        std::vector<pid_t> writers;
        std::vector<int> reports;
        for (size_t w = 0; w < keys.size(); ++w) {
            int report[2];
            ASSERT_EQ(::pipe(report), 0);
            // Starts one above the value known to be on disk, so each key only ever rises, which
            // is what the reader insists on.
            const int first = finished[w] + 1;
            writers.push_back(Spawn([&] {
                ::close(report[0]);
                ::close(stop[1]);
                // Each writer opens the store once and sets one key. If its saves wrote back the
                // other key as first read, that key would fall back, and the reader or the checks
                // after the round would see it.
                RunSettingWriter(file, keys[w], first, SavesPerRound, report[1]);
            }));
            ASSERT_GT(writers.back(), 0);
            ::close(report[1]);
            // The write end is closed before the next fork, so the second writer inherits no copy
            // of the first one's, and `LastReported` can reach the end of the pipe.
            reports.push_back(report[0]);
        }
        if (victim >= 0) {
            ::usleep(static_cast<useconds_t>(pauseMicroseconds(random)));
            ::kill(writers[static_cast<size_t>(victim)], SIGKILL);
        }
        for (size_t w = 0; w < keys.size(); ++w) {
            int status = 0;
            ASSERT_EQ(::waitpid(writers[w], &status, 0), writers[w]);
            // The chosen writer may have finished before the signal came. It then counts as not
            // killed and must have reported all its values.
            const bool killed = static_cast<int>(w) == victim && WIFSIGNALED(status);
            EXPECT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
                << keys[w] << " failed a save";
            // Worked out before `finished[w]` is overwritten on the next line: from 40 finished
            // saves, a full round must end at 80.
            const int last = finished[w] + SavesPerRound;
            finished[w] = LastReported(reports[w], finished[w]);
            ::close(reports[w]);
            if (!killed) {
                EXPECT_EQ(finished[w], last) << keys[w];
            }
        }
        const PrefsStore after(file);
        EXPECT_EQ(after.GetInt("_lvl"), 4);
        for (size_t w = 0; w < keys.size(); ++w) {
            // A killed writer may have finished one save more than it could report.
            const int stored = after.GetInt(keys[w], -1);
            // If the last report was 57 and the kill came after the next save, the file holds 58.
            // Both are accepted, and anything lower would be a lost save.
            EXPECT_GE(stored, finished[w]) << keys[w];
            EXPECT_LE(stored, finished[w] + 1) << keys[w];
            // Carries on from the file and not from the report, so the next round starts above the
            // stored value.
            finished[w] = stored;
        }
    }
    ::close(stop[1]);
    // The writers are gone, so closing the parent's write end above was closing the last one. The
    // reader does one more read and exits.
    int readerStatus = 0;
    ASSERT_EQ(::waitpid(reader, &readerStatus, 0), reader);
    EXPECT_TRUE(WIFEXITED(readerStatus) && WEXITSTATUS(readerStatus) == 0) << "a read found a bad file";
    // The rounds after the kills finished every save, and took the killed writers' leftovers away.
    EXPECT_EQ(FolderEntries(_folder), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsStoreTest, FailedSaveReportsOnceStaysDirtyAndRetries) {
    // Running as root ignores folder permissions, so the folder is blocked by a regular file in its place.
    const fs::path blocked = _folder / "blocked";
    WriteText(blocked, "a file where the folder should be");
    const fs::path file = blocked / "prairie" / "prefs.json";
    PrefsStore store(file);
    store.SetInt("_lvl", 6);

    // Three failures in a row may give only one warning, while each call still returns false.
    const std::string failures = CaptureLog([&] {
        EXPECT_FALSE(store.Save());
        EXPECT_FALSE(store.Save());
        EXPECT_FALSE(store.Save());
    });
    EXPECT_EQ(Warnings(failures), 1) << failures;
    EXPECT_TRUE(store.Dirty());
    EXPECT_EQ(store.GetInt("_lvl"), 6);

    // With the obstacle gone the same store tries again, creates the missing folders and saves the
    // value it kept in memory.
    fs::remove(blocked);
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.Dirty());
    EXPECT_EQ(PrefsStore(file).GetInt("_lvl"), 6);
}

TEST_F(PrefsStoreTest, SaveFailingMidWriteLeavesTheOldFile) {
    const fs::path file = _folder / "prefs.json";
    {
        PrefsStore old(file);
        old.SetInt("_lvl", 1);
        old.SetInt("_slvl", 1);
        ASSERT_TRUE(old.Save());
    }
    const std::string oldText = ReadText(file);
    PrefsStore store(file);
    // Fifty more keys push the new text far beyond the 64 bytes allowed below, so the write cannot
    // complete.
    for (int slot = 0; slot < 50; ++slot)
        store.SetInt(SlotKey(slot), slot);

    // A file size limit makes the write fail part way; a child process keeps the limit away from this one.
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        // Going over the limit normally kills the process with this signal. When it is ignored,
        // the write returns an error that the store can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered. The hard one keeps the value just read, so no special
        // rights are needed.
        limit.rlim_cur = 64;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(2);
        const bool saved = store.Save();
        // Exit code 0 means that the save returned false and the store stayed dirty, 1 that it did
        // not, and 2 above that the limit could not be set.
        _exit(!saved && store.Dirty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not report its failure";

    EXPECT_EQ(ReadText(file), oldText);
    // The half-written file must have been removed by the failed save itself, as no later save has
    // run.
    EXPECT_EQ(FolderEntries(_folder), std::vector<std::string>{"prefs.json"});
    const PrefsStore restarted(file);
    EXPECT_EQ(restarted.GetInt("_lvl"), 1);
    EXPECT_FALSE(restarted.HasKey(SlotKey(0)));
}

// JSON text is UTF-8, so such a key could not be written as it stands. It is turned away when it
// is set, with one warning, and the save of the other keys does not suffer.
TEST_F(PrefsStoreTest, KeyThatIsNotUtf8IsRefusedAndOthersStillSave) {
    const fs::path file = _folder / "prefs.json";
    PrefsStore store(file);
    store.SetInt("_lvl", 2);
    const std::string log = CaptureLog([&] { store.SetInt("bad \xFF\xFE key", 1); });
    EXPECT_EQ(Warnings(log), 1) << log;
    EXPECT_FALSE(store.HasKey("bad \xFF\xFE key"));
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PrefsStore(file).GetInt("_lvl"), 2);
}

// Sets or clears one environment variable for the life of the object.
class ScopedEnv {
public:
    // The old value is copied because a later `setenv` may invalidate the pointer from `getenv`. A
    // null `value` removes the variable, while an empty string sets it to empty, and the cases
    // below need both.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name))
            _old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(PrefsStoreDefaultFile, FollowsTheUsersDataFolder) {
    struct Case {
        const char* dataHome;
        const char* home;
        fs::path expected;
    };
    // An empty or relative `XDG_DATA_HOME` counts as unset and the path is built from `HOME`. When
    // `HOME` is also missing or empty, the file lands in the current folder under another name.
    const Case cases[] = {
        {"/data/home", "/home/player", "/data/home/prairie/prefs.json"},
        {nullptr, "/home/player", "/home/player/.local/share/prairie/prefs.json"},
        {"", "/home/player", "/home/player/.local/share/prairie/prefs.json"},
        {"relative/data", "/home/player", "/home/player/.local/share/prairie/prefs.json"},
        {nullptr, nullptr, "./prairie-prefs.json"},
        {nullptr, "", "./prairie-prefs.json"},
    };
    for (const Case& c : cases) {
        // Both variables are put back at the end of each pass, so no case sees what the one before
        // it set.
        const ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        const ScopedEnv home("HOME", c.home);
        EXPECT_EQ(PrefsStore::DefaultFile(), c.expected)
            << (c.dataHome ? c.dataHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
}

} // namespace
