// Nodes: boxes in the parent's space, conversions through every ancestor,
// draw order (z, then order of arrival), what passes to children when drawn,
// picture swaps, the life-cycle order and reparenting.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core_TestSupport.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/nodes/Sprite.h"

using core_test::CoreTest;
using core_test::Probe;
using engine::AffineTransform;
using engine::DrawList;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

// Wide enough for expected values rounded to three decimals, such as 53.033 for 75 * 0.70711, and
// for float rounding at coordinates near 1024.
constexpr float kEps = 1e-3f;

// Compares the lower corner and the size one by one, so a failure names the component that is off.
// Whole rectangles can be compared with EXPECT_EQ only where no arithmetic lies between the two
// values.
void expectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.getMinX(), want.getMinX(), kEps);
    EXPECT_NEAR(got.getMinY(), want.getMinY(), kEps);
    EXPECT_NEAR(got.size.width, want.size.width, kEps);
    EXPECT_NEAR(got.size.height, want.size.height, kEps);
}

void expectPoint(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, kEps);
    EXPECT_NEAR(got.y, want.y, kEps);
}

// Each test gets its own fixture object and so its own scene. The members are public because the
// case lambdas further down are not members, yet build their nodes through fx.scene.
class NodeTest : public CoreTest {
public:
    NodeTest() : scene(runNewScene()) {}

    // Texture names of the drawn quads, in draw order, with their alpha.
    std::vector<std::string> drawn() {
        DrawList list;
        scene->visit(list, AffineTransform::identity());
        std::vector<std::string> out;
        for (const auto& cmd : list.commands()) {
            // One command may hold several quads that share a texture, so the loop walks inside
            // it. A quad is six vertices, two triangles: a command with firstVertex 6 and
            // vertexCount 12 yields names for the quads at 6 and 12.
            for (std::uint32_t v = cmd.firstVertex; v < cmd.firstVertex + cmd.vertexCount; v += 6) {
                // The quad's first vertex speaks for all six, so a quad with differently coloured
                // corners would be reported by one corner only.
                const auto& c = list.vertices()[v].color;
                std::string name = cmd.texture ? cmd.texture->getName() : "?";
                // Cuts at the first dot, "red.png" to "red". With no dot, find gives npos and
                // substr keeps the whole name.
                name = name.substr(0, name.find('.'));
                // Full alpha adds nothing, so plain sprites compare as bare names; alpha 100 gives
                // "white@100".
                if (c.a != 255) name += "@" + std::to_string(c.a);
                // Colour is tested apart from alpha: the vertices are expected to carry
                // unmultiplied colour, so a half-transparent white sprite must not come out as
                // tinted.
                if (c.r != 255 || c.g != 255 || c.b != 255) name += "#tinted";
                out.push_back(name);
            }
        }
        return out;
    }

    engine::Scene* scene;
};

struct BoxCase {
    // Identifies the case when the parameter is printed, through PrintTo below. Without that
    // overload gtest would dump the bytes of the struct, as it cannot print a std::function.
    const char* name;
    std::function<void(Node&)> place;  // on a node of 100 x 50
    Rect box;
};
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class BoundingBox : public NodeTest, public ::testing::WithParamInterface<BoxCase> {};

}  // namespace

// The parent is moved and scaled so that a leak of its transform shows. For the first case,
// position (10, 20), a box in world space would be (330, 360) 300 x 150 instead of (10, 20) 100 x
// 50.
TEST_P(BoundingBox, IsTheTransformedContentInTheParentsSpace) {
    Node* parent = addNode(scene, {0, 0});
    parent->setPosition(300, 300);
    parent->setScale(3);  // the box is in the parent's space: the parent's own scale does not count
    Node* n = addNode(parent, {100, 50});
    // The placement runs after the node has joined its parent, so the box must follow changes made
    // while in the tree.
    GetParam().place(*n);
    expectRect(n->getBoundingBox(), GetParam().box);
}

// The expected boxes have y pointing up and a size that is never negative. A clockwise quarter
// turn maps (x, y) to (y, -x): the corner (100, 0) goes to (0, -100) and (0, 50) to (50, 0), which
// gives (0, -100) 50 x 100.
INSTANTIATE_TEST_SUITE_P(
    Node, BoundingBox,
    ::testing::Values(
        BoxCase{"AnchorAtTheCorner", [](Node& n) { n.setPosition(10, 20); }, {10, 20, 100, 50}},
        BoxCase{"AnchorAtTheCentre",
                [](Node& n) {
                    // The position is where the anchor lands, so the corner is (100 - 50, 100 -
                    // 25) = (50, 75).
                    n.setAnchorPoint({0.5f, 0.5f});
                    n.setPosition(100, 100);
                },
                {50, 75, 100, 50}},
        BoxCase{"ScaledAboutTheAnchor",
                [](Node& n) {
                    // With the anchor at the far corner, scaling grows the box down and to the
                    // left: 200 - 200 = 0 and 200 - 100 = 100.
                    n.setAnchorPoint({1, 1});
                    n.setPosition(200, 200);
                    n.setScale(2);
                },
                {0, 100, 200, 100}},
        BoxCase{"SeparateAxisScales",
                [](Node& n) {
                    n.setAnchorPoint({0.5f, 0.5f});
                    n.setScale(2, 0.5f);
                },
                {-100, -12.5f, 200, 25}},
        BoxCase{"RotationIsClockwise",
                [](Node& n) { n.setRotation(90); },
                {0, -100, 50, 100}},
        BoxCase{"RotatedAboutTheCentre",
                [](Node& n) {
                    // The sides swap about the fixed centre (100, 100): 50 wide from 75, 100 high
                    // from 50.
                    n.setAnchorPoint({0.5f, 0.5f});
                    n.setPosition(100, 100);
                    n.setRotation(90);
                },
                {75, 50, 50, 100}},
        BoxCase{"RotatedByFortyFiveDegrees",
                [](Node& n) {
                    // At 45 degrees both sides of the box are (100 + 50) * 0.70711 = 106.066,
                    // centred on the origin because no position is set.
                    n.setAnchorPoint({0.5f, 0.5f});
                    n.setRotation(45);
                },
                {-53.033f, -53.033f, 106.066f, 106.066f}},
        BoxCase{"NegativeXScaleMirrorsAboutTheAnchor",
                [](Node& n) {
                    // The content runs left from x = 100 to 0. The box must still start at its
                    // smaller edge and have width 100, not -100.
                    n.setPosition(100, 0);
                    n.setScaleX(-1);
                },
                {0, 0, 100, 50}},
        BoxCase{"MirroredAboutTheCentreKeepsItsPlace",
                [](Node& n) {
                    // Mirroring about the centre moves nothing; the factor 1.5 makes the width
                    // 150, from 100 - 75 = 25.
                    n.setAnchorPoint({0.5f, 0.5f});
                    n.setPosition(100, 100);
                    n.setScaleX(-1.5f);
                },
                {25, 75, 150, 50}},
        BoxCase{"NegativeYScale",
                [](Node& n) {
                    n.setPosition(0, 100);
                    n.setScaleY(-1);
                },
                {0, 50, 100, 50}},
        BoxCase{"ScaleZero",
                [](Node& n) {
                    // All corners fall onto the anchor's place, so the box keeps a position but
                    // has no size.
                    n.setAnchorPoint({0.5f, 0.5f});
                    n.setPosition(100, 100);
                    n.setScale(0);
                },
                {100, 100, 0, 0}},
        BoxCase{"AnchorIgnoredForPositionStillPivotsAboutIt",
                [](Node& n) {
                    // The position now places the unscaled lower-left corner, here (10, 10), while
                    // scaling still pivots on the centre, at (60, 35). At scale 2 the corner moves
                    // to (60 - 100, 35 - 50) = (-40, -15).
                    n.setAnchorPoint({0.5f, 0.5f});
                    n.setAnchorIgnoredForPosition(true);
                    n.setPosition(10, 10);
                    n.setScale(2);
                },
                {-40, -15, 200, 100}}),
    core_test::ByName{});

// Hidden pages of buttons sit at scale 0 on the visible ones' places.
TEST_F(NodeTest, ScaleZeroNodeCoversNoArea) {
    Node* n = addNode(scene, {100, 50});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(100, 100);
    n->setScale(0);
    Rect box = n->getBoundingBox();
    // The first point is exactly where the box has collapsed to. As edges count as inside, an
    // empty box needs to be refused explicitly, or this point would hit.
    for (Vec2 p : {Vec2{100, 100}, Vec2{99, 100}, Vec2{100, 101}}) {
        EXPECT_FALSE(box.containsPoint(p)) << p.x << ", " << p.y;
    }
    // Restoring the scale must bring the area back, so no result from scale 0 may linger. The box
    // is then 50 to 150 by 75 to 125, and (50, 75) is its very corner.
    n->setScale(1);
    EXPECT_TRUE(n->getBoundingBox().containsPoint({100, 100}));
    EXPECT_TRUE(n->getBoundingBox().containsPoint({50, 75})) << "edges count";
}

TEST_F(NodeTest, HiddenAndTransparentNodesKeepTheirBoxes) {
    Node* n = addNode(scene, {100, 50});
    n->setPosition(10, 10);
    Rect before = n->getBoundingBox();
    n->setVisible(false);
    n->setOpacity(0);
    // Exact equality is right here: neither call may touch the geometry, so there is no rounding
    // to allow for.
    EXPECT_EQ(n->getBoundingBox(), before);
}

TEST_F(NodeTest, FlippingASpriteMirrorsThePictureInsideTheSameBox) {
    Sprite* s = Sprite::create("wide.png");
    scene->addChild(s);
    s->setPosition(100, 100);
    Rect box = s->getBoundingBox();
    // Keeps the vertices from before the flips as the reference for the comparison below.
    DrawList plain;
    scene->visit(plain, AffineTransform::identity());
    s->setFlippedX(true);
    s->setFlippedY(true);
    expectRect(s->getBoundingBox(), box);
    DrawList flipped;
    scene->visit(flipped, AffineTransform::identity());
    // The loop indexes both lists with one counter, so a difference in length has to end the test
    // first.
    ASSERT_EQ(plain.vertices().size(), flipped.vertices().size());
    for (std::size_t i = 0; i < plain.vertices().size(); ++i) {
        expectPoint(flipped.vertices()[i].position, plain.vertices()[i].position);
        // The corners stay put and the texture coordinates turn over on both axes, (0, 1) becoming
        // (1, 0). Subtracting from 1 holds because this picture spans the full 0 to 1 range; a
        // part of a texture would have to mirror within its own range.
        expectPoint(flipped.vertices()[i].uv, Vec2{1, 1} - plain.vertices()[i].uv);
    }
}

namespace {

struct SpaceCase {
    const char* name;
    // Builds the chain under the scene and returns the node whose space is converted.
    std::function<Node*(NodeTest&)> build;
    // The same point as local and world, checked in both directions. A case therefore needs a
    // chain that can be inverted: a scale of 0 has no way back to the local point.
    Vec2 local;
    Vec2 world;
};
void PrintTo(const SpaceCase& c, std::ostream* os) { *os << c.name; }

class Spaces : public NodeTest, public ::testing::WithParamInterface<SpaceCase> {};

// Sets neither size nor anchor, so the expected numbers follow from position, scale and rotation
// alone.
Node* plainChild(Node* parent, Vec2 at) {
    Node* n = Node::create();
    n->setPosition(at);
    parent->addChild(n);
    return n;
}

}  // namespace

TEST_P(Spaces, ConvertThroughEveryAncestor) {
    Node* n = GetParam().build(*this);
    expectPoint(n->convertToWorldSpace(GetParam().local), GetParam().world);
    expectPoint(n->convertToNodeSpace(GetParam().world), GetParam().local);
}

INSTANTIATE_TEST_SUITE_P(
    Node, Spaces,
    ::testing::Values(
        SpaceCase{"ScaledParent",
                  [](NodeTest& fx) {
                      // The parent's scale applies to the child's position: 100 + 2 * 10 = 120.
                      Node* p = plainChild(fx.scene, {100, 100});
                      p->setScale(2);
                      return plainChild(p, {10, 10});
                  },
                  {0, 0},
                  {120, 120}},
        SpaceCase{"RotatedParent",
                  [](NodeTest& fx) {
                      // The clockwise quarter turn sends (10, 0) to (0, -10), then the parent's
                      // position gives (100, 90).
                      Node* p = plainChild(fx.scene, {100, 100});
                      p->setRotation(90);
                      return plainChild(p, {0, 0});
                  },
                  {10, 0},
                  {100, 90}},
        SpaceCase{"MirroredParent",
                  [](NodeTest& fx) {
                      // Local x runs backwards from 300, giving 290, while y is untouched.
                      Node* p = plainChild(fx.scene, {300, 0});
                      p->setScaleX(-1);
                      return plainChild(p, {0, 0});
                  },
                  {10, 5},
                  {290, 5}},
        // A scene squeezed vertically keeps its top edge.
        SpaceCase{"SqueezedSceneKeepsItsTop",
                  [](NodeTest& fx) {
                      // The scene scales about y = 1024, so world y is 1024 + 0.8 * (y - 1024),
                      // and a point on the top edge is its own image.
                      fx.scene->setScaleY(0.8f);
                      return static_cast<Node*>(fx.scene);
                  },
                  {100, 1024},
                  {100, 1024}},
        SpaceCase{"SqueezedSceneBottom",
                  [](NodeTest& fx) {
                      // The bottom edge takes the whole squeeze and rises to 1024 - 819.2 = 204.8.
                      fx.scene->setScaleY(0.8f);
                      return static_cast<Node*>(fx.scene);
                  },
                  {384, 0},
                  {384, 1024 - 0.8f * 1024}},
        // A layer squeezed about its centre inside a squeezed scene: both scales count.
        SpaceCase{"SqueezedLayerInASqueezedScene",
                  [](NodeTest& fx) {
                      // The layer pivots on its centre, the scene on its top, and the inner step
                      // comes first: 512 + 0.8 * (100 - 512) = 182.4, then 1024 + 0.9 * (182.4 -
                      // 1024) = 266.56. Swapping the pivots or the order gives another number.
                      fx.scene->setScaleY(0.9f);
                      engine::Layer* layer = engine::Layer::create();
                      fx.scene->addChild(layer);
                      layer->setScaleY(0.8f);
                      return static_cast<Node*>(layer);
                  },
                  {200, 100},
                  {200, 1024 + 0.9f * ((512 + 0.8f * (100 - 512)) - 1024)}},
        SpaceCase{"LayerZoomedAboutItsCentre",
                  [](NodeTest& fx) {
                      // Zooming about (384, 512) pushes the lower-left corner outwards, to
                      // (-30.72, -40.96).
                      engine::Layer* layer = engine::Layer::create();
                      fx.scene->addChild(layer);
                      layer->setScale(1.08f);
                      return static_cast<Node*>(layer);
                  },
                  {0, 0},
                  {384 - 1.08f * 384, 512 - 1.08f * 512}}),
    core_test::ByName{});

// The AR forms differ from the plain ones by the anchor's offset inside the node, here (50, 25):
// the world point (200, 200) is the anchor itself, so it reads (0, 0) in one and (50, 25) in the
// other.
TEST_F(NodeTest, AnchorRelativeConversionsMeasureFromTheAnchor) {
    Node* n = addNode(scene, {100, 50});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(200, 200);
    expectPoint(n->convertToNodeSpaceAR({200, 200}), {0, 0});
    expectPoint(n->convertToNodeSpace({200, 200}), {50, 25});
    expectPoint(n->convertToWorldSpaceAR({10, 0}), {210, 200});
}

TEST_F(NodeTest, EqualZDrawsInTheOrderAddedAndRunTimeChangesReorder) {
    Node* holder = addNode(scene);
    Sprite* red = Sprite::create("red.png");
    Sprite* green = Sprite::create("green.png");
    Sprite* blue = Sprite::create("blue.png");
    holder->addChild(red);
    holder->addChild(green);
    holder->addChild(blue);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"red", "green", "blue"}));
    // No child is added or removed from here on, so the new order has to come from the z change
    // alone.
    red->setLocalZOrder(1);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"green", "blue", "red"}));
    red->setLocalZOrder(0);  // back among its equals, as the latest of them
    EXPECT_EQ(drawn(), (std::vector<std::string>{"green", "blue", "red"}));
    // Asking for the z it already has still counts as a new arrival, so green moves behind red in
    // the order and is drawn last.
    holder->reorderChild(green, 0);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"blue", "red", "green"}));
    blue->setLocalZOrder(-1);  // below its parent's own drawing; the parent draws nothing
    EXPECT_EQ(drawn(), (std::vector<std::string>{"blue", "red", "green"}));
}

// The children are added out of z order on purpose. Drawing goes through the negative ones from
// the lowest up, then the parent, then the rest.
TEST_F(NodeTest, NegativeZChildrenDrawBeforeTheirParent) {
    Sprite* parent = Sprite::create("white.png");
    scene->addChild(parent);
    parent->addChild(Sprite::create("green.png"), 1);
    parent->addChild(Sprite::create("red.png"), -1);
    parent->addChild(Sprite::create("blue.png"), -2);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"blue", "red", "white", "green"}));
}

TEST_F(NodeTest, OpacityAndColourStayWithTheNodeVisibilityPassesDown) {
    Sprite* parent = Sprite::create("white.png");
    scene->addChild(parent);
    Sprite* child = Sprite::create("red.png");
    parent->addChild(child);

    parent->setOpacity(100);
    // Opacity is not multiplied into the child, which stays at 255 and so has no suffix.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"white@100", "red"}));
    // At opacity 0 the parent emits no quad at all, yet the walk must go on to its children.
    parent->setOpacity(0);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"red"})) << "a ring at opacity 0 still shows its arrow";
    parent->setOpacity(255);
    parent->setColor(engine::Color3B::BLACK);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"white#tinted", "red"}));
    // Undoes the tint, or the visibility checks below would see "white#tinted".
    parent->setColor(engine::Color3B::WHITE);

    child->setVisible(false);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"white"}));
    child->setVisible(true);
    parent->setVisible(false);
    EXPECT_TRUE(drawn().empty()) << "a hidden parent hides its children";
}

TEST_F(NodeTest, ChangingASpritesPictureByNameChangesItsSize) {
    Sprite* s = Sprite::create("small.png");
    scene->addChild(s);
    s->setPosition(100, 100);
    EXPECT_EQ(s->getContentSize(), Size(40, 30));
    s->setTexture("wide.png");
    EXPECT_EQ(s->getContentSize(), Size(200, 100));
    // The sprite is anchored at its centre, so the new size spreads around (100, 100): the corner
    // is (100 - 100, 100 - 50).
    expectRect(s->getBoundingBox(), {0, 50, 200, 100});
    s->setSpriteFrame("small.png");
    EXPECT_EQ(s->getContentSize(), Size(40, 30));
    EXPECT_EQ(s->getTexture()->getName(), "small.png");
    s->setTexture("not listed anywhere.png");
    EXPECT_EQ(s->getContentSize(), Size(100, 100)) << "an unknown picture is a default placeholder";
}

// Exchanging only the texture keeps the rectangle of the picture shown before,
// bigger or smaller the new one: the box stays and the quad is drawn at the same
// size with the new texture. A sprite that showed nothing takes the new picture's.
TEST_F(NodeTest, ExchangingOnlyASpritesTextureKeepsTheRectangleItDraws) {
    Sprite* s = Sprite::create("small.png");
    scene->addChild(s);
    s->setPosition(100, 100);
    // The exchanges build on each other, so a rectangle picked up from any one picture would show
    // in the next round too. The last round returns to the first picture.
    for (const char* other : {"wide.png", "red.png", "small.png"}) {
        s->exchangeTexture(other);
        EXPECT_EQ(s->getTexture()->getName(), other);
        EXPECT_EQ(s->getContentSize(), Size(40, 30)) << other;
        EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 40, 30)) << other;
        // Centred on (100, 100), 40 x 30 starts at (80, 85), whichever texture is in place.
        expectRect(s->getBoundingBox(), {80, 85, 40, 30});
        DrawList list;
        // Calls the sprite's own draw, without the walk through the scene, so the list holds this
        // sprite's output alone.
        s->draw(list, AffineTransform::identity());
        // Must stop the test on failure, as the lines below read the first command and the first
        // vertex.
        ASSERT_EQ(list.commands().size(), 1u) << other;
        EXPECT_EQ(list.commands()[0].texture.get(), s->getTexture());
        const auto& v = list.vertices();
        // Starts from the first vertex rather than from 0, which would stretch the extent if the
        // quad does not touch the origin. Only the extents are compared, so the quad's place does
        // not matter.
        float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
        for (const auto& p : v) {
            minX = std::min(minX, p.position.x), maxX = std::max(maxX, p.position.x);
            minY = std::min(minY, p.position.y), maxY = std::max(maxY, p.position.y);
        }
        EXPECT_EQ(maxX - minX, 40) << other;
        EXPECT_EQ(maxY - minY, 30) << other;
    }
    // The size-changing exchange still changes it afterwards.
    s->setTexture("wide.png");
    EXPECT_EQ(s->getContentSize(), Size(200, 100));

    // Created without a picture, it has no rectangle to keep.
    Sprite* empty = Sprite::create();
    empty->exchangeTexture("wide.png");
    EXPECT_EQ(empty->getContentSize(), Size(200, 100));
}

namespace {

// Records its life-cycle steps and what it saw of its parent at the time.
class Recorder : public Node {
public:
    // The log is borrowed and must outlive each call to the life-cycle methods. Name and log are
    // set after init, so the node must not enter a running scene before create returns.
    static Recorder* create(std::string name, std::vector<std::string>* log) {
        Recorder* r = engine::createAndInit<Recorder>();
        r->name_ = std::move(name);
        r->log_ = log;
        return r;
    }
    void onEnter() override {
        // Logged before the base call, because that call passes the step on to the children;
        // logging after it would reverse parent and child in the log.
        log_->push_back("enter " + name_ + context());
        Node::onEnter();
    }
    void onEnterTransitionDone() override {
        log_->push_back("done " + name_);
        Node::onEnterTransitionDone();
    }
    void onExitTransitionStart() override {
        log_->push_back("leaving " + name_);
        Node::onExitTransitionStart();
    }
    void onExit() override {
        // The base call comes first here, so the children have exited and logged before this node
        // adds its line.
        Node::onExit();
        log_->push_back("exit " + name_ + context());
    }

private:
    std::string context() const {
        // Tells whether the parent's running flag was set at the moment of the step. Without a
        // parent the text is empty, so the null check must come first.
        return getParent() && getParent()->isRunning() ? " (parent running)" : "";
    }
    std::string name_;
    std::vector<std::string>* log_ = nullptr;
};

}  // namespace

// Enter runs the parent before its children, exit the children before the parent.
TEST_F(NodeTest, LifeCycleEntersParentsFirstAndExitsChildrenFirst) {
    std::vector<std::string> log;
    Recorder* a = Recorder::create("A", &log);
    Recorder* b = Recorder::create("B", &log);
    a->addChild(b);
    EXPECT_TRUE(log.empty()) << "nothing enters off the stage";
    scene->addChild(a);
    // Both nodes enter before either is done. B sees A running, so a node must mark itself as
    // running before its children enter.
    EXPECT_EQ(log, (std::vector<std::string>{"enter A (parent running)", "enter B (parent running)", "done A",
                                             "done B"}));
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
    log.clear();
    a->removeFromParent();
    // The leaving step goes down the tree, the exit step comes back up. B still sees A running, so
    // a node may clear its flag only after its children have exited.
    EXPECT_EQ(log, (std::vector<std::string>{"leaving A", "leaving B", "exit B (parent running)",
                                             "exit A (parent running)"}));
    EXPECT_FALSE(b->isRunning());
}

TEST_F(NodeTest, ReparentingKeepsThePositionNumbers) {
    // The two parents differ in position, scale and rotation, so keeping the node's place on
    // screen would force new numbers: under the first, (30, 40) lies at (160, 180).
    Node* first = addNode(scene);
    first->setPosition(100, 100);
    first->setScale(2);
    Node* second = addNode(scene);
    second->setPosition(-50, 7);
    second->setRotation(30);
    Node* n = addNode(first, {10, 10});
    n->setPosition(30, 40);
    n->setAnchorPoint({0.5f, 0.5f});
    n->setScale(1.5f);

    // Holds a reference across the gap between the parents, when no parent keeps the node alive.
    engine::RefPtr<Node> keep(n);
    n->removeFromParentAndCleanup(false);
    second->addChild(n);
    EXPECT_EQ(n->getParent(), second);
    EXPECT_EQ(n->getPosition(), Vec2(30, 40));
    EXPECT_EQ(n->getScaleX(), 1.5f);
    EXPECT_TRUE(n->isRunning());
}

// In every build (the asserts are off in release): a loop in the tree would hang every walk.
TEST_F(NodeTest, ANodeIsNotAddedToItselfOrBelowItself) {
    // Has no parent to hold it, so the test keeps the reference; the other two are held through
    // the tree.
    engine::RefPtr<Node> top(Node::create());
    Node* middle = Node::create();
    Node* bottom = Node::create();
    top->addChild(middle);
    middle->addChild(bottom);
    // The three calls cover the three forms of addChild, with a node two levels below as the
    // target in the second. Each must leave the tree as it was and log one event.
    top->addChild(top.get());
    bottom->addChild(top.get(), 0, 7);
    middle->addChild(middle, 0, "self");
    EXPECT_EQ(top->getParent(), nullptr);
    EXPECT_EQ(middle->getParent(), top.get());
    EXPECT_EQ(top->getChildren().size(), 1u);
    EXPECT_TRUE(bottom->getChildren().empty());
    EXPECT_EQ(middle->getChildren().size(), 1u);
    const auto logs = events("log");
    ASSERT_EQ(logs.size(), 3u);
    for (const auto& e : logs) EXPECT_EQ(e["tag"], "node") << e;
    EXPECT_TRUE(drawn().empty());
}

// Without cleanup a moved node keeps its actions and callbacks; with cleanup they go.
TEST_F(NodeTest, ReparentedNodeKeepsItsWorkOnlyWithoutCleanup) {
    for (bool cleanup : {false, true}) {
        SCOPED_TRACE(cleanup ? "with cleanup" : "without cleanup");
        Node* from = addNode(scene);
        Node* to = addNode(scene);
        Node* n = addNode(from);
        Probe* p = Probe::create(10);
        // The record is shared with the action, so its count can still be read once cleanup has
        // dropped the action.
        auto rec = p->record();
        n->runAction(p);
        int ticks = 0;
        // An interval of 0 means a call in each frame, which lets ticks be compared with the
        // action's steps.
        n->schedule([&ticks](float) { ++ticks; }, 0, "tick");
        frames(1);
        engine::RefPtr<Node> keep(n);
        n->removeFromParentAndCleanup(cleanup);
        to->addChild(n);
        frames(2);
        // One frame ran before the move and two after it: 1 + 2 = 3 where the work is kept, 1
        // where cleanup removed it.
        EXPECT_EQ(rec->steps, cleanup ? 1 : 3);
        EXPECT_EQ(ticks, cleanup ? 1 : 3);
        // The node stays in the scene, and its callback refers to ticks, which dies at the end of
        // this round. Left scheduled, it would write to a dead variable in the next round's
        // frames.
        n->unscheduleAllCallbacks();
    }
}
