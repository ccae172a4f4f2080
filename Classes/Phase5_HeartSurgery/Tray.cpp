// The heart level's tray and its fifteen steps: the tray sprites with their
// homes, what each step brings, says and hints, and the step extras.
#include "HintAnimation.h"
#include "LevelKit.h"
#include "ParticleSetup.h"
#include "PanelTool/TrayChange.h"
#include "Phase5_HeartSurgery.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"

namespace {

using L = Phase5_HeartSurgery;
using Place = panel_tool::Placement<L>;
using panel_tool::blinkHint;
using panel_tool::dragHint;

// Every parked sprite's home; a parked sprite stands at its home's x times 1000.
constexpr Place kHomes[] = {
    {&L::syringeShadow, 468, 25},      {&L::traySyringe, 504, 100},     {&L::redBottleShadow, 448, 35},
    {&L::redBottle, 403, 41},          {&L::redCap, 398, 255},          {&L::redCottonShadow, 385, 0},
    {&L::redCotton, 350, 70},          {&L::markerShadow, 480, 95},     {&L::marker, 480, 105},
    {&L::cutterShadow, 484, 12},       {&L::cutter, 485, 268},          {&L::connecterTool, 381, 44},
    {&L::scissorShadow, 409, 2},       {&L::scissor, 384, 46},          {&L::newHeart, 390, -241},
    {&L::paddleLeft, 464, 59},         {&L::paddleRight, 464, 59},      {&L::staplerShadow, 241, 138},
    {&L::stapler, 241, 138},           {&L::greenBottleShadow, 448, 35}, {&L::greenBottle, 403, 41},
    {&L::greenCap, 398, 255},          {&L::greenCottonShadow, 455, 3}, {&L::greenCotton, 350, 70},
};

constexpr auto parkedHomes() {
    std::array<Place, std::size(kHomes)> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = panel_tool::parkedFrom(kHomes[i]);
    return out;
}
constexpr auto kParks = parkedHomes();

constexpr auto kDefaultDrag = dragHint(428, 112, 389, 507);
constexpr auto kLineDrag = dragHint(428, 112, 389, 730);

using Step = panel_tool::PanelStep<L>;
// clang-format off
constexpr Step kSteps[] = {
    {2, {{{&L::redBottleShadow, 448, 35}, {&L::redBottle, 403, 41}, {&L::redCap, 398, 255}}},
     "apply the iodine.mp3", kDefaultDrag, nullptr},
    {3, {{{&L::redCottonShadow, 385, 0}, {&L::redCotton, 350, 70}}},
     "rub the iodine now.mp3", dragHint(428, 112, 389, 507, true), nullptr},
    {4, {{{&L::markerShadow, 480, 95}, {&L::marker, 480, 105}}}, "MAKE A MARK .mp3", kLineDrag, nullptr},
    {5, {{{&L::cutterShadow, 484, 12}, {&L::cutter, 485, 268}}}, "lets make an incision.mp3", kLineDrag, nullptr},
    {6, {{{&L::connecterTool, 381, 44}}}, nullptr, kDefaultDrag, nullptr},
    {7, {{{&L::scissorShadow, 409, 2}, {&L::scissor, 384, 46}}},
     "MAKE A CUT CAREFULLY TO PULL THE HEART OUT .mp3", kDefaultDrag, nullptr},
    {8, {}, nullptr, dragHint(472, 523, 442, 74), &L::waitForOldHeart},
    {9, {{{&L::newHeart, 390, -241}}}, "PLACE THE NEW HEART .mp3", dragHint(442, 74, 472, 523), &L::offerNewHeart},
    {10, {{{&L::paddleLeft, 464, 59}, {&L::paddleRight, 464, 59}}},
     "NOW LET'S CHECK IF THE HEART FUNCTIONING WELL.mp3", kDefaultDrag, nullptr},
    {11, {}, "close them up properly  and you are done.mp3", blinkHint(601, 393), &L::closeChestAfterShock},
    {12, {{{&L::staplerShadow, 241, 138}, {&L::stapler, 241, 138}}}, nullptr, kDefaultDrag, nullptr},
    {13, {{{&L::greenBottleShadow, 448, 35}, {&L::greenBottle, 403, 41}, {&L::greenCap, 398, 255}}},
     "APPLY SOME GEL .mp3", kDefaultDrag, nullptr},
    {14, {{{&L::greenCottonShadow, 455, 3}, {&L::greenCotton, 350, 70}}}, "USE SOME COTTON .mp3", kDefaultDrag, nullptr},
    {15, {}, nullptr, {}, &L::finishLevel},
};
// clang-format on

engine::Sprite* addTraySprite(engine::Node* tray, const char* file, engine::Vec2 home, engine::Vec2 anchor = {0.5f, 0.5f},
                              int z = 0) {
    engine::Sprite* sprite = LevelKit::makeSprite(file);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(home.x * 1000, home.y);
    tray->addChild(sprite, z);
    return sprite;
}

// The stopped pour and the liquid seen in the bottle.
engine::ParticleSystem* fillBottle(engine::Sprite* bottle, const char* pour, const char* liquid) {
    const engine::Size size = bottle->getContentSize();
    engine::ParticleSystem* system = LevelKit::makeParticles(pour);
    system->setPosition(size.width / 2, size.height - 20);
    bottle->addChild(system);
    system->stopSystem();
    engine::Sprite* overlay = LevelKit::makeSprite(liquid);
    overlay->setPosition(size.width / 2, size.height / 2);
    bottle->addChild(overlay);
    return system;
}

engine::Sprite* addTip(engine::Sprite* cotton, const char* file) {
    engine::Sprite* tip = LevelKit::makeSprite(file);
    tip->setPosition(95, 220);
    tip->setOpacity(0);
    cotton->addChild(tip);
    return tip;
}

void darken(engine::Sprite* shadow) {
    shadow->setColor({0, 0, 0});
    shadow->setOpacity(100);
}

}  // namespace

void Phase5_HeartSurgery::OnPanelTool() {
    engine::Node* tray = panelLayer;
    toolTray = LevelKit::makeSprite("Panel_plate.png");
    toolTray->setPosition(384, 90.5f);
    tray->addChild(toolTray);
    syringeShadow = addTraySprite(tray, "Panrl_Injuction_Shadow.png", {468, 25});
    syringeShadow->setPosition(468, 25);
    traySyringe = addTraySprite(tray, "InjectionOnBody1.png", {504, 100}, {1, 1});
    traySyringe->setPosition(504, 100);
    redBottleShadow = addTraySprite(tray, "Panel_Bottal_Shadow.png", {448, 35});
    redBottle = addTraySprite(tray, "Panel_Red_Bottal.png", {403, 41}, {0.5f, 0});
    redPour = fillBottle(redBottle, "RedLiquid.plist", "Panel_Red_Bottal_1.png");
    redCap = addTraySprite(tray, "Panel_Bottal_Cap1.png", {398, 255});
    redCottonShadow = addTraySprite(tray, "Panel_Cotton_Scissor_Shadow.png", {385, 0});
    redCotton = addTraySprite(tray, "Cotton_scissor.png", {350, 70}, {0.5f, 0});
    redCottonTip = addTip(redCotton, "RedCottonLiquid1.png");
    markerShadow = addTraySprite(tray, "Panel_Marker.png", {480, 95}, {1, 1});
    darken(markerShadow);
    marker = addTraySprite(tray, "Panel_Marker.png", {480, 105}, {1, 1});
    cutterShadow = addTraySprite(tray, "Panel_Cutter_Shadow.png", {484, 12});
    cutter = addTraySprite(tray, "Use_Cutter_10.png", {485, 268}, {0.85f, 0.95f});
    cutterHome = {485, 268};
    connecterTool = addTraySprite(tray, "P6_conector.png", {381, 44}, {0.5f, 0.1f});
    scissorShadow = addTraySprite(tray, "Panel_Scissor_Shadow.png", {409, 2});
    scissor = addTraySprite(tray, "Panel_Scissor.png", {384, 46}, {0.5f, 0});
    liftedHeart = addTraySprite(tray, "Heart2.png", {384, 512}, {0.5f, 0.5f}, 5);
    liftedHeart->setPosition(384, 512);
    liftedHeart->setVisible(false);
    newHeart = addTraySprite(tray, "Heart1.png", {390, -241}, {0.5f, 0});
    newHeart->setScale(0.5f);
    paddleLeft = addTraySprite(tray, "P5_Electric_Tool_L.png", {464, 59});
    paddleRight = addTraySprite(tray, "P5_Electric_Tool_R.png", {464, 59}, {0.3f, 0.5f});
    connecterOverlay = addTraySprite(tray, "P5_Connecter5.png", {470, 582}, {0.5f, 0.5f}, 5);
    connecterOverlay->setPosition(470, 582);
    connecterOverlay->setVisible(false);
    staplerShadow = addTraySprite(tray, "Panel_Stepler_Shadow.png", {241, 138}, {0, 0.9f});
    darken(staplerShadow);
    stapler = addTraySprite(tray, "Stepler_Close.png", {241, 138}, {0, 0.9f});
    greenBottleShadow = addTraySprite(tray, "Panel_Bottal_Shadow.png", {448, 35});
    greenBottle = addTraySprite(tray, "Panel_Green_Bottal.png", {403, 41}, {0.5f, 0});
    greenPour = fillBottle(greenBottle, "GreenLiquid.plist", "Panel_Green_Bottal_1.png");
    greenCap = addTraySprite(tray, "Panel_Bottal_Cap1.png", {398, 255});
    greenCottonShadow = addTraySprite(tray, "Panel_Cotton_Scissor_Shadow.png", {455, 3});
    greenCotton = addTraySprite(tray, "Cotton_scissor.png", {350, 70}, {0.5f, 0});
    greenCottonTip = addTip(greenCotton, "GreenCottonLiquid1.png");
}

void Phase5_HeartSurgery::ChangePanelTool() {
    TouchOff();
    panelLayer->runAction(panel_tool::trayChange(0.5f, [this] { ReplaceTool(); }, [this] { TouchOn(); }));
}

void Phase5_HeartSurgery::ReplaceTool() {
    panel_tool::parkAll<L>(*this, kParks);
    liftedHeart->setPosition(403, 619);
    panel_tool::showStep<L>(*this, kSteps, nextStep, hintAnimation);
    nextStep = 0;
}

void Phase5_HeartSurgery::waitForOldHeart() { currentTool = 202; }

void Phase5_HeartSurgery::offerNewHeart() { liftedHeart->setVisible(false); }

// Step 11 comes straight after the shock, with no tray slide to open the gate.
void Phase5_HeartSurgery::closeChestAfterShock() {
    currentTool = 205;
    TouchOn();
    engine::AudioPlayer::getInstance().stopEffect(heartBeatSoundId);
    heartBeatSoundId = playLoop("heart beat.mp3");
    progressTimer->setPercentage(0);
    progressFrame->runAction(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, {384, 950})));
    progressTimer->runAction(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, {385, 950})));
}

void Phase5_HeartSurgery::finishLevel() {
    LevelKit::playEffect("THE HEART SURGERY IS DONE YOU DONE A FANTASTIC JOB .mp3");
    panel_tool::endLevel(panelLayer, settingPanel, particleSetup, gate);
}
