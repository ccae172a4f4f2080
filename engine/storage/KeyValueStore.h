// The persistent key-value store: bool, int, float and text by key, with the
// defaults false, 0, 0.0 and "". Kept in one JSON file of the writable folder.
// A write changes the value at once and is gathered: the engine hands a
// frame's writes to a worker at the frame's end (beginFlush) as one write of
// the file, and waits for it before the next frame begins (finishFlush), so a
// write made before a frame ends is on disk before the next frame begins,
// and the game thread never waits on the disk inside a frame. A write goes
// to a temporary file renamed over the old one, so a kill never leaves half
// a store. A damaged file is set aside under a name of its own
// ("<file>.damaged", then "<file>.damaged-2", ...) with one log line and the
// store starts empty; when it cannot be set aside it stays as it is and the
// store keeps its values in memory only. Text that is not UTF-8 is refused
// with a log line. Safe to call from any thread; the store never holds its
// lock while it reports to the trace, so a trace sink may read it.
//
// A key read as another type converts: bool, int and float into one another
// (a float to int truncates toward zero), numbers and bools to text ("true",
// "false", shortest decimal), and text to a value only when the whole text
// is one ("true"/"false"/"1"/"0" for bool); otherwise the default.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <variant>

namespace engine {

class KeyValueStore {
public:
    explicit KeyValueStore(std::string filePath);
    // Writes what is still gathered and waits for it.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

    // Each setter changes the value at once ("store.set"); the file follows at
    // the next flush. A key or text that is not UTF-8 is refused (a log line).
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);

    // The frame's end: hands what was written since the last hand-over to a
    // worker thread that writes the file. Nothing to write, nothing happens;
    // a file that already holds exactly the text is not written again (a
    // launch sets the same values every time), though it still reports.
    void beginFlush();
    // The next frame's start: waits for the write handed over and reports it
    // ("store.flush" once it is on disk, or one log line for a run of failures).
    void finishFlush();
    // Writes the file now, even when nothing changed, and waits for it.
    void flush();
    // A write handed over and not yet waited for (the next frame's start waits for it).
    bool writePending() const;
    bool hasKey(const std::string& key) const;
    const std::string& filePath() const { return path_; }

private:
    using Entry = std::variant<bool, int, float, std::string>;
    void load();
    void setAside(const std::string& problem);
    void setEntry(const std::string& key, Entry value);
    void startWrite(bool evenUnchanged);
    const Entry* find(const std::string& key) const;

    std::string path_;
    // The values; never held while the trace is called.
    mutable std::mutex mutex_;
    std::map<std::string, Entry> entries_;
    bool changed_ = false;      // written since the last hand-over
    bool keepOffDisk_ = false;  // a damaged file that could not be set aside stays untouched

    // The write in flight: only the worker touches its outcome until it is joined.
    mutable std::mutex flushMutex_;
    std::thread writer_;
    bool writeOk_ = true;
    int writeErrno_ = 0;
    bool lastWriteFailed_ = false;
    std::string written_;       // the text of the write in flight
    std::string onDisk_;        // the text the file is known to hold
    bool alreadyOnDisk_ = false;  // a hand-over that found the file as it should be
};

}  // namespace engine
