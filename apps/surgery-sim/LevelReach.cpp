#include "LevelReach.h"

#include <algorithm>
#include <ostream>

#include "Classes/Phase10_InsideHeartSurgery.h"
#include "Classes/Phase1_BabyBornView.h"
#include "Classes/Phase2.h"
#include "Classes/Phase3_HeadSurgery.h"
#include "Classes/Phase4_ElbowSurgeryView.h"
#include "Classes/Phase5_HeartSurgery.h"
#include "Classes/Phase6_WoodInjuryView.h"
#include "Classes/Phase7_ShoulderView.h"
#include "Classes/Phase8_LungSurgery.h"
#include "Classes/Phase9_HeadSurgery2.h"
#include "engine/Engine.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/SceneManager.h"

namespace sim {

namespace {

// The drag levels: the tool in hand (0: none).
template <class L>
int toolInHand(engine::Node* layer) {
    auto* level = dynamic_cast<L*>(layer);
    return level ? level->currentTool : 0;
}

// The knee: its step number, from 0.
int kneeStep(engine::Node* layer) {
    auto* level = dynamic_cast<Phase2*>(layer);
    return level ? std::min(level->currentTool, Phase2::kLastStep) + 1 : 0;
}

// The panel levels: the step the next tray change shows; step 1 is laid out at the start.
template <class L>
int nextTrayStep(engine::Node* layer) {
    auto* level = dynamic_cast<L*>(layer);
    if (!level) return 0;
    return level->nextStep != 0 ? level->nextStep : 1;
}

// steps: what one whole play sees (tests/e2e/levelN/whole-level.script); the
// baby's last step, carrying the baby to its mother, holds no tool and shows
// as the celebration.
constexpr LevelInfo kLevels[] = {
    {1, "Phase1_BabyBornView", 10, &toolInHand<Phase1_BabyBornView>},
    {2, "Phase2", 17, &kneeStep},
    {3, "Phase3_HeadSurgery", 21, &toolInHand<Phase3_HeadSurgery>},
    {4, "Phase4_ElbowSurgeryView", 21, &toolInHand<Phase4_ElbowSurgeryView>},
    {5, "Phase5_HeartSurgery", 15, &nextTrayStep<Phase5_HeartSurgery>},
    {6, "Phase6_WoodInjuryView", 10, &toolInHand<Phase6_WoodInjuryView>},
    {7, "Phase7_ShoulderView", 15, &toolInHand<Phase7_ShoulderView>},
    {8, "Phase8_LungSurgery", 15, &nextTrayStep<Phase8_LungSurgery>},
    {9, "Phase9_HeadSurgery2", 23, &toolInHand<Phase9_HeadSurgery2>},
    {10, "Phase10_InsideHeartSurgery", 15, &nextTrayStep<Phase10_InsideHeartSurgery>},
};

constexpr const char* kCelebration = "PhaseCompleteParticle.plist";

}  // namespace

const LevelInfo* levelByNumber(int number) {
    for (const LevelInfo& l : kLevels)
        if (l.number == number) return &l;
    return nullptr;
}

const LevelInfo* levelByLayer(const std::string& layer) {
    for (const LevelInfo& l : kLevels)
        if (layer == l.layer) return &l;
    return nullptr;
}

void LevelReach::record(const engine::TraceFields& event) {
    const auto kind = event.find("event");
    if (kind == event.end() || !kind->is_string()) return;
    if (*kind == "scene") {
        const std::string name = event.value("name", "");
        ++scenes_[name];
        endVisit();
        if (const LevelInfo* level = levelByLayer(name)) {
            visiting_ = level;
            ++levels_[level->number].visits;
        }
    } else if (*kind == "particle" && visiting_ && event.value("file", "") == kCelebration) {
        completedNow_ = true;
    }
}

void LevelReach::poll(engine::Engine& engine) {
    if (!visiting_ || !visiting_->step) return;
    engine::Scene* scene = engine.sceneManager().getRunningScene();
    engine::Node* layer = scene ? scene->gameLayer() : nullptr;
    if (!layer) return;
    // Between its steps a level may show none, or its first, and tools are not
    // numbered in the order they come: the time goes to the step reached last for the first time.
    if (int step = visiting_->step(layer); step != 0 && seen_.insert(step).second) newest_ = step;
    if (newest_ != 0) ++levels_[visiting_->number].framesAt[newest_];
}

void LevelReach::endVisit() {
    if (visiting_) {
        Level& l = levels_[visiting_->number];
        const int reached = static_cast<int>(seen_.size());
        l.bestSteps = std::max(l.bestSteps, reached);
        if (visiting_->steps > 0 && reached >= visiting_->steps) ++l.allSteps;
        if (completedNow_) ++l.completed;
        l.everSeen.insert(seen_.begin(), seen_.end());
    }
    visiting_ = nullptr;
    seen_.clear();
    newest_ = 0;
    completedNow_ = false;
}

void LevelReach::write(std::ostream& out) const {
    // A visit still running counts as it stands.
    LevelReach now = *this;
    now.endVisit();
    out << "scenes entered:";
    for (const auto& [name, count] : now.scenes_) out << " " << name << " " << count;
    out << "\n";
    for (int n = 1; n <= 10; ++n) {
        const LevelInfo* info = levelByNumber(n);
        auto it = now.levels_.find(n);
        out << "level " << n << " " << info->layer << ": ";
        if (it == now.levels_.end()) {
            out << "not entered\n";
            continue;
        }
        const Level& l = it->second;
        out << l.visits << (l.visits == 1 ? " visit" : " visits");
        if (info->steps > 0)
            out << ", best " << l.bestSteps << " of " << info->steps << " steps, all steps in " << l.allSteps;
        out << ", completed " << l.completed << "\n";
        if (info->steps > 0 && l.allSteps == 0 && !l.everSeen.empty()) {
            out << "  steps seen:";
            for (int step : l.everSeen) out << " " << step;
            out << "\n";
        }
        if (!l.framesAt.empty()) {
            out << "  seconds at each step:";
            for (const auto& [step, frames] : l.framesAt) out << " " << step << ":" << frames / 60;
            out << "\n";
        }
    }
}

}  // namespace sim
