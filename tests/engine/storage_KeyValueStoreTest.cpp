// The key-value store: typed values with defaults, a frame's writes on disk
// before the next frame, atomic replacement, recovery from a damaged file,
// text that is not UTF-8, and writes from many threads.
#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <limits>
#include <chrono>
#include <future>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/storage/KeyValueStore.h"
#include "storage_TestSupport.h"

using engine::KeyValueStore;
using storage_test::readText;
using storage_test::RecordingEngine;
using storage_test::TempDir;
using storage_test::writeText;
namespace fs = std::filesystem;

// Drives KeyValueStore through its setters and getters, the file it leaves on disk and the events
// it traces. A typical test writes through one store, lets its scope end or flushes it, then opens
// a second store on the same path, so the values checked come from disk and not from memory. Where
// log lines or events are counted, the RecordingEngine is built before the store that should be
// heard, because loading happens in the constructor and may already log. Damaged files, refused
// text and failed writes are judged by three things together: the log count, the flush events and
// the files left in the folder.
TEST(KeyValueStore, MissingKeysGiveTheDefaults) {
    TempDir dir;
    KeyValueStore store(dir / "store.json");
    EXPECT_FALSE(store.getBoolForKey("nothing"));
    EXPECT_EQ(store.getIntegerForKey("nothing"), 0);
    EXPECT_EQ(store.getFloatForKey("nothing"), 0.0f);
    EXPECT_EQ(store.getStringForKey("nothing"), "");
    EXPECT_TRUE(store.getBoolForKey("nothing", true));
    EXPECT_EQ(store.getIntegerForKey("nothing", 7), 7);
    EXPECT_EQ(store.getFloatForKey("nothing", 2.5f), 2.5f);
    EXPECT_EQ(store.getStringForKey("nothing", "x"), "x");
    EXPECT_FALSE(store.hasKey("nothing"));
}

TEST(KeyValueStore, EveryTypeSurvivesReopeningTheFile) {
    TempDir dir;
    const std::string path = dir / "store.json";
    {
        // No flush is called in this scope, so the values read back below also show that
        // destroying a store writes what it holds.
        KeyValueStore store(path);
        store.setBoolForKey("sound off", true);
        store.setBoolForKey("falseKept", false);
        store.setIntegerForKey("1000", INT_MIN);  // an integer-looking key is an ordinary key
        store.setIntegerForKey("max", INT_MAX);
        store.setFloatForKey("tenth", 0.1f);
        // This is the negative of the smallest normal float, so it comes back only if both its
        // digits and its exponent survive the trip through text.
        store.setFloatForKey("tiny", -1.17549435e-38f);
        // The quotes, the newline and the tab all need escaping in JSON, in the key as well as in
        // the value, while the last two bytes are one two-byte UTF-8 character.
        store.setStringForKey("name & \"quotes\"", "line one\nline two\t\xC3\xA9");
        store.setStringForKey("empty", "");
    }
    KeyValueStore reopened(path);
    EXPECT_TRUE(reopened.getBoolForKey("sound off"));
    EXPECT_TRUE(reopened.hasKey("falseKept"));
    // The default is the opposite of the stored value, so a lost false would show up as true. The
    // empty string below is checked the same way, with a default that is not empty.
    EXPECT_FALSE(reopened.getBoolForKey("falseKept", true));
    EXPECT_EQ(reopened.getIntegerForKey("1000"), INT_MIN);
    EXPECT_EQ(reopened.getIntegerForKey("max"), INT_MAX);
    EXPECT_EQ(reopened.getFloatForKey("tenth"), 0.1f);  // exactly the same float
    EXPECT_EQ(reopened.getFloatForKey("tiny"), -1.17549435e-38f);
    EXPECT_EQ(reopened.getStringForKey("name & \"quotes\""), "line one\nline two\t\xC3\xA9");
    EXPECT_TRUE(reopened.hasKey("empty"));
    EXPECT_EQ(reopened.getStringForKey("empty", "default"), "");
}

TEST(KeyValueStore, AFramesWritesAreOneWriteOnDiskBeforeTheNextFrameBegins) {
    RecordingEngine rec;
    engine::Engine& e = rec.engine();
    const std::string path = e.store().filePath();
    // The first step ends frame 1 and hands this value over; the second step starts frame 2 only
    // once it is on disk. That is why two steps are needed before the file can be read.
    e.store().setIntegerForKey("level", 3);  // between frames: frame 1's
    e.step();
    e.step();
    EXPECT_EQ(KeyValueStore(path).getIntegerForKey("level"), 3);
    // Drops the events of the first two frames, so the four sets and the one flush counted below
    // belong to frame 3 alone.
    rec.clear();
    e.store().setBoolForKey("done", true);  // frame 3's, as the game writes between and in frames
    e.store().setFloatForKey("volume", 0.75f);
    e.store().setStringForKey("who", "Dr. Bear");
    e.store().setIntegerForKey("level", 4);
    // A second store on the same path sees the disk: it still reads 3 there while the engine's own
    // store already holds 4 in memory.
    EXPECT_EQ(KeyValueStore(path).getIntegerForKey("level"), 3) << "no write before the frame's end";
    EXPECT_FALSE(e.store().writePending());
    e.step();  // frame 3 ends: handed to the worker
    EXPECT_TRUE(e.store().writePending()) << "a pacing driver waits on it";
    e.step();  // frame 4 begins once it is on disk
    EXPECT_FALSE(e.store().writePending()) << "nothing new at frame 4's end";
    {
        KeyValueStore reopened(path);
        EXPECT_EQ(reopened.getIntegerForKey("level"), 4);
        EXPECT_TRUE(reopened.getBoolForKey("done"));
        EXPECT_EQ(reopened.getFloatForKey("volume"), 0.75f);
        EXPECT_EQ(reopened.getStringForKey("who"), "Dr. Bear");
    }
    auto flushes = rec.events("store.flush");
    ASSERT_EQ(flushes.size(), 1u);
    EXPECT_EQ(flushes[0]["frame"], 3) << "the flush carries the frame of its writes";
    EXPECT_EQ(rec.count("store.set"), 4u);
    for (int i = 0; i < 3; ++i) e.step();  // nothing written: nothing to flush
    EXPECT_EQ(rec.count("store.flush"), 1u);
}

// A launch sets the same values every time: the file that already holds them
// is left alone (no fsync on the way to the first frame), yet the flush is reported.
TEST(KeyValueStore, AFileThatAlreadyHoldsTheValuesIsNotWrittenAgain) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*between)(const std::string& path);  // what happens to the file before the second run
        const char* level;                          // the value the second run writes
        // Whether the second run should replace the file, which is seen as a change of inode.
        bool written;
    };
    const Case cases[] = {
        {"the same values", [](const std::string&) {}, "three", false},
        {"a changed value", [](const std::string&) {}, "four", true},
        {"the file removed meanwhile", [](const std::string& path) { fs::remove(path); }, "three", true},
        {"the file cut short meanwhile", [](const std::string& path) { fs::resize_file(path, 3); }, "three", true},
    };
    // A replacement is a new file renamed over the old one, so it has another inode even when the
    // bytes are equal. A missing file gives 0, so in the removed case any file created afterwards
    // counts as written.
    auto inode = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir / "store.json";
        {
            KeyValueStore first(path);
            first.setStringForKey("level", "three");
            first.setBoolForKey("sound", true);
        }
        const std::string before = readText(path);
        c.between(path);
        // Taken after the change between the runs, so that only what the second store does can
        // make the number differ.
        const auto node = inode(path);
        RecordingEngine rec;
        {
            // The second store opens after the change. In the cut case it finds three bytes that
            // do not parse, sets them aside and starts empty, so its flush has to create the file
            // again.
            KeyValueStore second(path);
            // The two keys are set in the opposite order from the first run, and the unchanged
            // case must still be recognised as unchanged.
            second.setBoolForKey("sound", true);
            second.setStringForKey("level", c.level);
            // The flush is reported once in each of the four cases, including the one that leaves
            // the file alone: the event says the values are on disk, not that bytes were written.
            second.beginFlush();
            second.finishFlush();
            EXPECT_EQ(rec.count("store.flush"), 1u);
            second.beginFlush();  // nothing new: nothing to report
            second.finishFlush();
            EXPECT_EQ(rec.count("store.flush"), 1u);
        }
        EXPECT_EQ(inode(path) != node, c.written);
        EXPECT_EQ(KeyValueStore(path).getStringForKey("level"), c.level);
        if (!c.written) {
            EXPECT_EQ(readText(path), before);
        }
    }
}

TEST(KeyValueStore, FileIsReadableTypedJson) {
    TempDir dir;
    const std::string path = dir / "store.json";
    KeyValueStore store(path);
    store.setFloatForKey("tenth", 0.1f);
    store.setIntegerForKey("n", 5);
    store.flush();
    auto doc = nlohmann::json::parse(readText(path));
    EXPECT_EQ(doc["tenth"]["type"], "float");
    // 0.1f widened to a double prints as 0.10000000149 and so on. The file should hold the short
    // form that still reads back as the same float.
    EXPECT_EQ(readText(path).find("0.10000000149"), std::string::npos) << readText(path);
    // Compares the whole entry, so an additional member beside type and value would fail here too.
    EXPECT_EQ(doc["n"], (nlohmann::json{{"type", "int"}, {"value", 5}}));
}

TEST(KeyValueStore, NonFiniteFloatsSurviveReopening) {
    TempDir dir;
    const std::string path = dir / "store.json";
    {
        KeyValueStore store(path);
        // JSON has no number for NaN or the infinities, so these values need a form of their own
        // in the file, and the loader has to accept that form for a float entry.
        store.setFloatForKey("nan", std::numeric_limits<float>::quiet_NaN());
        store.setFloatForKey("inf", std::numeric_limits<float>::infinity());
        store.setFloatForKey("-inf", -std::numeric_limits<float>::infinity());
    }
    RecordingEngine rec;  // a reload that logged would mean the file was judged damaged
    KeyValueStore reopened(path);
    // NaN compares unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(reopened.getFloatForKey("nan")));
    EXPECT_EQ(reopened.getFloatForKey("inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(reopened.getFloatForKey("-inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(rec.count("log"), 0u);
}

TEST(KeyValueStore, ReadingAnotherTypeConverts) {
    TempDir dir;
    KeyValueStore store(dir / "store.json");
    store.setBoolForKey("b", true);
    store.setIntegerForKey("i", -3);
    store.setFloatForKey("f", 2.75f);
    store.setStringForKey("s7", "7");
    store.setStringForKey("word", "seven");
    // Far above INT_MAX, 2147483647. Casting such a float to int is undefined in C++, so the
    // getter has to check the range before it converts.
    store.setFloatForKey("huge", 1e20f);

    EXPECT_EQ(store.getIntegerForKey("b"), 1);
    EXPECT_EQ(store.getStringForKey("b"), "true");
    EXPECT_TRUE(store.getBoolForKey("i"));
    EXPECT_EQ(store.getFloatForKey("i"), -3.0f);
    EXPECT_EQ(store.getStringForKey("i"), "-3");
    EXPECT_EQ(store.getIntegerForKey("f"), 2);  // toward zero
    // The text is the short decimal form, with no padding zeros after it.
    EXPECT_EQ(store.getStringForKey("f"), "2.75");
    EXPECT_EQ(store.getIntegerForKey("s7"), 7);
    EXPECT_EQ(store.getFloatForKey("s7"), 7.0f);
    EXPECT_EQ(store.getIntegerForKey("word", 9), 9);  // text that is no number: the default
    EXPECT_TRUE(store.getBoolForKey("word", true));
    EXPECT_EQ(store.getIntegerForKey("huge", -1), -1);  // out of int's range: the default
}

TEST(KeyValueStore, SetsAreTracedAtOnceAndAFlushOnceItIsOnDisk) {
    RecordingEngine rec;
    KeyValueStore store(rec.dir / "kv.json");
    store.setBoolForKey("b", true);
    store.setIntegerForKey("i", 42);
    store.setFloatForKey("f", 0.1f);
    store.setStringForKey("s", "hi");
    EXPECT_EQ(rec.count("store.flush"), 0u);
    store.flush();

    std::vector<engine::TraceFields> seen;
    // All events are taken and filtered in one pass, because asking for sets and flushes
    // separately would lose their order relative to each other.
    for (const auto& e : rec.events("")) {
        if (e["event"] == "store.set" || e["event"] == "store.flush") seen.push_back(e);
    }
    ASSERT_EQ(seen.size(), 5u);
    const char* types[] = {"bool", "int", "float", "string"};
    // The float is expected as the double 0.1, so the trace must carry the short decimal value;
    // 0.1f merely widened to a double would not compare equal.
    const nlohmann::ordered_json values[] = {true, 42, 0.1, "hi"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[i]["event"], "store.set");
        EXPECT_EQ(seen[i]["type"], types[i]);
        EXPECT_EQ(seen[i]["value"], values[i]);
    }
    EXPECT_EQ(seen[0]["key"], "b");
    // The flush comes last, after the four sets, and the line below opens the file to confirm that
    // a reported flush really is on disk.
    EXPECT_EQ(seen[4]["event"], "store.flush");
    EXPECT_EQ(KeyValueStore(rec.dir / "kv.json").getStringForKey("s"), "hi");
    EXPECT_EQ(rec.count("file.write"), 0u);  // the store's own file is not a game file write
}

TEST(KeyValueStore, FlushLeavesNoTemporaryFileAndReplacesTheOldOne) {
    TempDir dir;
    const std::string path = dir / "store.json";
    KeyValueStore store(path);
    store.setIntegerForKey("a", 1);
    store.flush();
    const std::string before = readText(path);
    struct stat oldStat {};
    ASSERT_EQ(::stat(path.c_str(), &oldStat), 0);
    // An open handle stays with the old file after a rename puts another in its place. It also
    // keeps the old inode in use, so the new file cannot be given the same number and make the
    // comparison below fail by chance.
    std::ifstream heldOpen(path, std::ios::binary);  // a reader that opened the old file

    store.setIntegerForKey("b", 2);
    store.flush();
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    struct stat newStat {};
    ASSERT_EQ(::stat(path.c_str(), &newStat), 0);
    EXPECT_NE(oldStat.st_ino, newStat.st_ino) << "the file was rewritten in place, not renamed over";
    std::ostringstream old;
    // Read only now, after the second flush: a rewrite in place would show the new bytes, or part
    // of them, through this handle.
    old << heldOpen.rdbuf();
    EXPECT_EQ(old.str(), before) << "the old file must stay whole until replaced";
    EXPECT_EQ(KeyValueStore(path).getIntegerForKey("b"), 2);
}

TEST(KeyValueStore, StaleTemporaryFileFromACrashIsIgnored) {
    TempDir dir;
    const std::string path = dir / "store.json";
    // The unnamed store is destroyed at the end of this statement, which writes the file before
    // the stale one is placed beside it.
    KeyValueStore(path).setStringForKey("saved", "yes");
    writeText(path + ".tmp", "{\"saved\": {\"type\": \"str");  // a flush cut short

    RecordingEngine rec;
    KeyValueStore store(path);
    EXPECT_EQ(store.getStringForKey("saved"), "yes");
    EXPECT_EQ(rec.count("log"), 0u);
    // The leftover is neither loaded nor taken for a damaged store, so nothing is set aside on its
    // account.
    EXPECT_FALSE(fs::exists(path + ".damaged"));
    store.setIntegerForKey("next", 1);
    store.flush();
    // The next flush uses the same temporary name, so the leftover must not stop it and must be
    // gone afterwards.
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_EQ(KeyValueStore(path).getStringForKey("saved"), "yes");
}

TEST(KeyValueStore, MissingFileIsAnEmptyStoreWithoutALogLine) {
    RecordingEngine rec;
    KeyValueStore store(rec.dir / "never-written.json");
    // Opening and asking are both covered: a first launch has no file, and that is not worth a log
    // line.
    EXPECT_FALSE(store.hasKey("x"));
    EXPECT_EQ(rec.count("log"), 0u);
}

struct DamagedCase {
    // Also becomes the last part of the test's name, where gtest accepts only letters, digits and
    // underscores.
    const char* name;
    // The exact bytes of the file. As a C string it ends at the first zero byte, so a case cannot
    // contain one.
    const char* content;
};
// Names the case in test listings instead of its bytes.
inline void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }


class DamagedStoreFile : public ::testing::TestWithParam<DamagedCase> {};

// Runs once for each damaged content. The damage is found while the constructor loads the file, so
// the log line and the renamed file are checked before the store is used.
TEST_P(DamagedStoreFile, IsSetAsideWithOneLogLineAndTheStoreStartsEmpty) {
    RecordingEngine rec;
    const std::string path = rec.dir / "store.json";
    writeText(path, GetParam().content);

    KeyValueStore store(path);
    EXPECT_EQ(rec.count("log"), 1u);
    auto logs = rec.logTexts();
    if (!logs.empty()) {
        EXPECT_NE(logs[0].find(path), std::string::npos) << logs[0];
    }
    // The Truncated case holds a complete entry for this key before the cut, and it must not be
    // picked up: one fault condemns the whole file, and no part of it is loaded.
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_FALSE(fs::exists(path));
    ASSERT_TRUE(fs::exists(path + ".damaged"));
    // The file set aside keeps its bytes exactly, so whatever is in it can still be recovered by
    // hand.
    EXPECT_EQ(readText(path + ".damaged"), GetParam().content);

    store.setIntegerForKey("a", 5);  // and then it simply works
    store.flush();
    EXPECT_EQ(KeyValueStore(path).getIntegerForKey("a"), 5);
    // Still the one line from loading: the set, the flush and the reopening of the new file add
    // none.
    EXPECT_EQ(rec.count("log"), 1u);
}

// The first three contents do not parse at all. From NotAnObject on they are valid JSON that
// breaks the store's own rules, so a successful parse is not enough to accept a file. 4294967296
// is 2^32, which would quietly become 0 if cut down to a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStoreFile,
    ::testing::Values(
        DamagedCase{"Garbage", "\x01\x02 this is not json at all \xff"},
        DamagedCase{"Truncated", "{\n  \"a\": {\"type\": \"int\", \"value\": 3},\n  \"b\": {\"type\": \"str"},
        DamagedCase{"Empty", ""},
        DamagedCase{"NotAnObject", "[1, 2, 3]"},
        DamagedCase{"IntHoldingText", "{\"a\": {\"type\": \"int\", \"value\": \"three\"}}"},
        DamagedCase{"BoolHoldingNumber", "{\"a\": {\"type\": \"bool\", \"value\": 1}}"},
        DamagedCase{"StringHoldingNumber", "{\"a\": {\"type\": \"string\", \"value\": 1}}"},
        DamagedCase{"FloatHoldingWord", "{\"a\": {\"type\": \"float\", \"value\": \"much\"}}"},
        DamagedCase{"IntOutOfRange", "{\"a\": {\"type\": \"int\", \"value\": 4294967296}}"},
        DamagedCase{"IntHoldingFraction", "{\"a\": {\"type\": \"int\", \"value\": 1.5}}"},
        DamagedCase{"UnknownType", "{\"a\": {\"type\": \"date\", \"value\": \"2020\"}}"},
        DamagedCase{"BareValue", "{\"a\": 3}"},
        DamagedCase{"MissingValue", "{\"a\": {\"type\": \"int\"}}"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(KeyValueStore, UnwritableFileLogsOnceAndKeepsValuesInMemory) {
    RecordingEngine rec;
    // The folder does not exist and the store is not expected to create it, so both flushes below
    // fail to write.
    KeyValueStore store(rec.dir / "no-such-folder/store.json");
    store.setIntegerForKey("a", 1);
    // The first failure goes through the two-step flush and the second through flush itself. They
    // share the single log line, so a store that cannot write does not log again at each frame's
    // end.
    store.beginFlush();
    store.finishFlush();
    store.setIntegerForKey("b", 2);
    store.flush();
    EXPECT_EQ(rec.count("log"), 1u);
    // A failed write is not reported as a flush, since the event stands for values that reached
    // the disk.
    EXPECT_EQ(rec.count("store.flush"), 0u);
    EXPECT_EQ(store.getIntegerForKey("b"), 2);
}

TEST(KeyValueStore, ConcurrentWritesFromManyThreadsLoseNothing) {
    RecordingEngine rec;
    const std::string path = rec.dir / "store.json";
    KeyValueStore store(path);
    constexpr int kThreads = 8;
    constexpr int kWrites = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&store, t] {
            for (int i = 0; i < kWrites; ++i) {
                // The thread number is part of the key, as in t3.7 for thread 3 and write 7, so no
                // two threads write the same key and each value can be checked afterwards.
                const std::string key = "t" + std::to_string(t) + "." + std::to_string(i);
                switch (i % 4) {
                    case 0: store.setIntegerForKey(key, t * 1000 + i); break;
                    case 1: store.setStringForKey(key, key); break;
                    // Quarters are exact in binary, for example 6 / 4 is 1.5, so comparing for
                    // equality after the reload is sound.
                    case 2: store.setFloatForKey(key, static_cast<float>(i) / 4); break;
                    default: store.setBoolForKey(key, true); break;
                }
                (void)store.getIntegerForKey("t0.0");  // readers interleave with writers
            }
        });
    }
    // Joining first means that all 320 sets are finished before the one flush, so a key missing
    // from the file was lost and not merely late.
    for (auto& th : threads) th.join();
    store.flush();

    KeyValueStore reopened(path);
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kWrites; ++i) {
            const std::string key = "t" + std::to_string(t) + "." + std::to_string(i);
            ASSERT_TRUE(reopened.hasKey(key)) << key;
            switch (i % 4) {
                case 0: EXPECT_EQ(reopened.getIntegerForKey(key), t * 1000 + i); break;
                case 1: EXPECT_EQ(reopened.getStringForKey(key), key); break;
                case 2: EXPECT_EQ(reopened.getFloatForKey(key), static_cast<float>(i) / 4); break;
                default: EXPECT_TRUE(reopened.getBoolForKey(key)); break;
            }
        }
    }
    // 8 threads times 40 writes gives 320 events: none may be dropped or doubled when threads
    // report at the same moment.
    EXPECT_EQ(rec.count("store.set"), static_cast<std::size_t>(kThreads * kWrites));
    EXPECT_EQ(rec.count("store.flush"), 1u);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_EQ(rec.count("log"), 0u);
}

// A second damaged store (and a third) takes a name of its own: the one set
// aside before is what the player had, and stays as it was.
TEST(KeyValueStore, EachDamagedFileIsSetAsideUnderANameOfItsOwn) {
    RecordingEngine rec;
    const std::string path = rec.dir / "store.json";
    const char* contents[] = {"first {", "second [", "third \x01"};
    const char* asides[] = {".damaged", ".damaged-2", ".damaged-3"};
    for (int i = 0; i < 3; ++i) {
        writeText(path, contents[i]);
        // Opening the store moves the damaged file away, which frees the path for the next round's
        // content.
        KeyValueStore store(path);
        EXPECT_FALSE(fs::exists(path));
        const auto logs = rec.logTexts();
        // Log lines add up over the rounds, one for each damaged file, so the newest is the last
        // and must name this round's aside file.
        ASSERT_EQ(logs.size(), static_cast<std::size_t>(i + 1));
        EXPECT_NE(logs.back().find(path + asides[i]), std::string::npos) << logs.back();
    }
    // Checked after all three rounds, so a later file that overwrote an earlier one would be
    // caught.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(readText(path + asides[i]), contents[i]) << asides[i];
}

// A name of 251 bytes: its temporary file's name (255) can be made, its aside
// name (259) cannot, so setting aside fails even for root while a write
// would still work. The damaged file is then the only copy: nothing replaces it.
TEST(KeyValueStore, ADamagedFileThatCannotBeSetAsideStaysUntouched) {
    RecordingEngine rec;
    const std::string path = rec.dir / (std::string(246, 's') + ".json");
    // Cut before its closing braces, so it does not parse, though a person could still read the
    // progress in it.
    const std::string damaged = "{\"progress\": {\"type\": \"int\", \"value\": 7";
    writeText(path, damaged);
    {
        KeyValueStore store(path);
        const auto logs = rec.logTexts();
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find("could not be set aside"), std::string::npos) << logs[0];
        EXPECT_NE(logs[0].find(path), std::string::npos);
        store.setIntegerForKey("progress", 1);  // kept in memory for this run
        EXPECT_EQ(store.getIntegerForKey("progress"), 1);
        // Both this flush and the store's destruction at the end of the scope must leave the file
        // alone; the checks that follow run after both.
        store.flush();
    }
    EXPECT_EQ(readText(path), damaged);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_EQ(rec.count("store.flush"), 0u);
    EXPECT_EQ(rec.count("log"), 1u);
}

struct TextCase {
    const char* name;
    std::string key, text;
    // True when the text must come back byte for byte, false when the set must be refused with a
    // log line.
    bool kept;
};
// Kept beside the type, because gtest finds it by argument-dependent lookup. The raw text may not
// be valid UTF-8, which would spoil the listing.
inline void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class StoreText : public ::testing::TestWithParam<TextCase> {};

// JSON holds only UTF-8: such text was written with replacement characters,
// so it came back changed. Now it is kept exactly or refused with a line.
TEST_P(StoreText, IsKeptExactlyOrRefusedWithALogLine) {
    const TextCase& c = GetParam();
    RecordingEngine rec;
    const std::string path = rec.dir / "store.json";
    {
        KeyValueStore store(path);
        store.setStringForKey(c.key, c.text);
        // A refused set leaves no key behind even in memory, and it is not traced, so the trace
        // and the store agree on what was accepted.
        EXPECT_EQ(store.hasKey(c.key), c.kept);
        EXPECT_EQ(rec.count("store.set"), c.kept ? 1u : 0u);
        EXPECT_EQ(rec.count("log"), c.kept ? 0u : 1u);
        if (!c.kept && rec.count("log")) {
            EXPECT_NE(rec.logTexts()[0].find("not UTF-8"), std::string::npos);
        }
    }
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.hasKey(c.key), c.kept);
    if (c.kept) {
        EXPECT_EQ(reopened.getStringForKey(c.key), c.text);
    }
    // Unchanged since before the reopening: loading the file, or finding none, adds no line of its
    // own.
    EXPECT_EQ(rec.count("log"), c.kept ? 0u : 1u) << "the file read back as damaged";
}

// The kept case has sequences of two, three and four bytes. The others each break one rule of
// UTF-8: C0 AF spells a slash in two bytes, ED A0 80 would be U+D800, F4 90 80 80 would be
// U+110000, and E2 82 lacks its third byte. BrokenKey has sound text, since a key must pass the
// same test.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreText,
    ::testing::Values(TextCase{"TwoThreeAndFourByteForms", "name \xC3\xA9", "\xE2\x82\xAC \xF0\x9F\x98\x80", true},
                      TextCase{"LoneContinuationByte", "k", "a\x80z", false},
                      TextCase{"Latin1Byte", "k", "caf\xE9", false},
                      TextCase{"OverlongSlash", "k", "\xC0\xAF", false},
                      TextCase{"Surrogate", "k", "\xED\xA0\x80", false},
                      TextCase{"BeyondU10FFFF", "k", "\xF4\x90\x80\x80", false},
                      TextCase{"CutSequenceAtTheEnd", "k", "ok \xE2\x82", false},
                      TextCase{"BrokenKey", "key \xFF", "fine", false}),
    [](const auto& c) { return std::string(c.param.name); });

// A trace sink that reads the store while another thread writes it: the
// store reported under its own lock and the trace calls sinks under its
// lock, so the two threads held one lock each and waited for the other.
TEST(KeyValueStore, TheStoreAndTheTraceNeverWaitOnEachOther) {
    RecordingEngine rec;
    engine::Engine& e = rec.engine();
    KeyValueStore& store = e.store();
    // The sink also runs for the store's own set events, so the read enters the store again from
    // inside a set. That works only if the store has let go of its lock before it reports.
    e.trace().addSink([&store](const engine::TraceFields&) { (void)store.getIntegerForKey("n"); });
    // Runs in the background so that this thread can give up after a time limit instead of hanging
    // with the other two.
    auto run = std::async(std::launch::async, [&] {
        std::thread writer([&] {
            for (int i = 0; i < 2000; ++i) store.setIntegerForKey("n", i);
        });
        // Each probe goes from the trace into the store while the writer goes from the store into
        // the trace, which is the opposite order of locks that a deadlock needs.
        for (int i = 0; i < 2000; ++i) e.trace().emit("probe");
        writer.join();
    });
    if (run.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "the store and the trace wait on each other";
        // Returning would not end the test either, because the future from std::async waits for
        // its task when it is destroyed.
        std::_Exit(1);  // the threads cannot be joined
    }
    EXPECT_EQ(store.getIntegerForKey("n"), 1999);
}
