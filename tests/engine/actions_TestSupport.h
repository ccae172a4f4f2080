// Shared by the action tests: an engine with a running root node, a journal of
// what recording actions saw (frame, who, what, t) and a counting action for
// runs too long to journal.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/actions/Action.h"
#include "engine/core/Ref.h"
#include "engine/nodes/Node.h"

namespace actions_test {

struct JournalEntry {
    std::uint64_t frame = 0;
    std::string who;
    std::string what;  // start, update, stop
    double t = 0;
};

class Journal {
public:
    explicit Journal(engine::Engine*& engine) : engine_(engine) {}

    void add(const std::string& who, const std::string& what, double t = 0) {
        entries_.push_back({engine_ ? engine_->frame() : 0, who, what, t});
    }
    const std::vector<JournalEntry>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

    // Frames at which `who` logged `what`; for "end", the updates with t = 1.
    std::vector<std::uint64_t> frames(const std::string& who, const std::string& what) const {
        std::vector<std::uint64_t> out;
        for (const auto& e : entries_) {
            if (e.who != who) continue;
            if (what == "end" ? (e.what == "update" && e.t == 1.0) : e.what == what) out.push_back(e.frame);
        }
        return out;
    }
    // "f2 A update 0.50" lines, t with two decimals.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& e : entries_) {
            std::string line = "f" + std::to_string(e.frame) + " " + e.who + " " + e.what;
            if (e.what == "update") {
                char buf[32];
                std::snprintf(buf, sizeof buf, " %.2f", e.t);
                line += buf;
            }
            out.push_back(line);
        }
        return out;
    }

private:
    engine::Engine*& engine_;
    std::vector<JournalEntry> entries_;
};

// A timed action that writes its start, updates and stop into a journal.
class Recorder : public engine::TimedAction {
public:
    static Recorder* create(Journal& journal, std::string name, float duration) {
        auto* r = new Recorder(journal, std::move(name));
        r->initWithDuration(duration);
        r->autorelease();
        return r;
    }
    Recorder* clone() const override { return create(journal_, name_, getDuration()); }
    void startWithTarget(engine::Node* target) override {
        TimedAction::startWithTarget(target);
        journal_.add(name_, "start");
    }
    void update(double t) override { journal_.add(name_, "update", t); }
    void stop() override {
        journal_.add(name_, "stop");
        TimedAction::stop();
    }

private:
    Recorder(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    Journal& journal_;
    std::string name_;
};

// Counts instead of journaling, for millions of passes.
class Counter : public engine::TimedAction {
public:
    struct Counts {
        std::int64_t starts = 0, updates = 0, stops = 0;
        double lastT = -1;
        bool badT = false;  // an update outside 0..1 or NaN
    };
    static Counter* create(std::shared_ptr<Counts> counts, float duration) {
        auto* c = new Counter(std::move(counts));
        c->initWithDuration(duration);
        c->autorelease();
        return c;
    }
    Counter* clone() const override { return create(counts_, getDuration()); }
    void startWithTarget(engine::Node* target) override {
        TimedAction::startWithTarget(target);
        ++counts_->starts;
    }
    void update(double t) override {
        ++counts_->updates;
        if (!(t >= 0 && t <= 1)) counts_->badT = true;
        counts_->lastT = t;
    }
    void stop() override {
        ++counts_->stops;
        TimedAction::stop();
    }

private:
    explicit Counter(std::shared_ptr<Counts> counts) : counts_(std::move(counts)) {}
    std::shared_ptr<Counts> counts_;
};

inline engine::EngineOptions testEngineOptions() {
    engine::EngineOptions o;
    o.assetsDir = (std::filesystem::temp_directory_path() / "surgery-actions-tests-no-assets").string();
    o.writableDir = (std::filesystem::temp_directory_path() / "surgery-actions-tests").string();
    return o;
}

// An engine of its own and a running root node; nodes made here run their actions.
class ActionTest : public ::testing::Test {
protected:
    ActionTest() : engine_(testEngineOptions()) {
        enginePtr_ = &engine_;
        root_ = engine::Node::create();
        root_->onEnter();
    }
    ~ActionTest() override {
        root_->onExit();
        root_.reset();
    }

    engine::Node* makeNode() {
        engine::Node* n = engine::Node::create();
        root_->addChild(n);
        return n;
    }
    template <class T>
    T* adopt(T* node) {
        root_->addChild(node);
        return node;
    }
    void stepFrames(int n) {
        for (int i = 0; i < n; ++i) engine_.step();
    }
    engine::Engine& engine() { return engine_; }
    engine::Node* root() { return root_.get(); }

    engine::Engine* enginePtr_ = nullptr;
    Journal journal_{enginePtr_};  // outlives the engine and every action in it

private:
    engine::Engine engine_;
    engine::RefPtr<engine::Node> root_;
};

}  // namespace actions_test
