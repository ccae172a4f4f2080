// The variant sub-panel's families of the two head levels (3 and 9): the
// level stores the value plus one as the sub-panel's kind.
#pragma once

enum SubPanelFor3 { SubPanelInjection3 = 0, SubPanelCutter3 = 1, SubPanelPlate3 = 2 };
