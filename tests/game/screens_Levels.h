// The ten level classes in level order, and which of them are still stand-ins
// (a stand-in class carries kStandIn; a level's own work drops it).
#pragma once

#include <array>

#include "Phase10_InsideHeartSurgery.h"
#include "Phase1_BabyBornView.h"
#include "Phase2.h"
#include "Phase3_HeadSurgery.h"
#include "Phase4_ElbowSurgeryView.h"
#include "Phase5_HeartSurgery.h"
#include "Phase6_WoodInjuryView.h"
#include "Phase7_ShoulderView.h"
#include "Phase8_LungSurgery.h"
#include "Phase9_HeadSurgery2.h"

namespace screens_test {

template <class Level>
constexpr bool isStandInClass = requires { Level::kStandIn; };

// className must equal the scene name the engine reports, because tests compare it with running().
struct LevelClass {
    int level;
    const char* className;
    bool standIn;
};

// Entries must stay in level order: lookups take index level - 1 and do not search the level
// field, so level 4 reads entry 3.
inline constexpr std::array<LevelClass, 10> kLevelClasses = {{
    {1, "Phase1_BabyBornView", isStandInClass<Phase1_BabyBornView>},
    {2, "Phase2", isStandInClass<Phase2>},
    {3, "Phase3_HeadSurgery", isStandInClass<Phase3_HeadSurgery>},
    {4, "Phase4_ElbowSurgeryView", isStandInClass<Phase4_ElbowSurgeryView>},
    {5, "Phase5_HeartSurgery", isStandInClass<Phase5_HeartSurgery>},
    {6, "Phase6_WoodInjuryView", isStandInClass<Phase6_WoodInjuryView>},
    {7, "Phase7_ShoulderView", isStandInClass<Phase7_ShoulderView>},
    {8, "Phase8_LungSurgery", isStandInClass<Phase8_LungSurgery>},
    {9, "Phase9_HeadSurgery2", isStandInClass<Phase9_HeadSurgery2>},
    {10, "Phase10_InsideHeartSurgery", isStandInClass<Phase10_InsideHeartSurgery>},
}};

// The range test comes first and short-circuits, so 0 or 11 gives false without indexing outside
// the array.
inline constexpr bool isBuilt(int level) { return level >= 1 && level <= 10 && !kLevelClasses[level - 1].standIn; }

}  // namespace screens_test
