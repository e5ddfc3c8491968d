/*
 * Checks how books, money and bags are registered and how a clone takes over what its template
 * holds. The tests on values and colours write the private fields of a template with SetField,
 * clone it through the scene and inspect the clone, since a book draws and applies its colour
 * while Clone runs. Anything that observes the clone, such as a scripted random source or a log
 * capture, therefore has to exist before that call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/RenderingComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/items/Bag.h"
#include "game/items/BlankBook.h"
#include "game/items/Money.h"
#include "game/items/PrintedBook.h"
#include "support/FieldSetter.h"
#include "support/SceneFixture.h"
#include "utility/core/ScriptedRandom.h"

using namespace engine;

namespace {

class ItemsTest : public SceneTest {
 protected:
  // Runs before each test body, so the look-ups by name and the components added by the tests find
  // their types registered.
  void SetUp() override {
    RegisterGameComponents();
    RegisterRenderingComponents();
  }

  // A printed-book template whose covers are two child renderers, as the scene data builds it.
  PrintedBook& MakeBookTemplate(const std::vector<Color>& colors, int covers = 2) {
    // Each cover is a child of the book, so cloning the book copies the covers with it. With
    // covers at 0 the renderer list is written as an empty list.
    SceneObject& book = scene.CreateTemplate("Printed Book");
    PrintedBook& printed = book.AddComponent<PrintedBook>();
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < covers; ++i) {
      SceneObject& cover = scene.CreateObject("cover " + std::to_string(i), &book.GetTransform());
      renderers.push_back(&cover.AddComponent<MeshRenderer>());
    }
    SetField(printed, "coverRenderers", renderers);
    SetField(printed, "colors", colors);
    return printed;
  }

  // Reads the children instead of the coverRenderers field. A clone whose references still pointed
  // at the template's covers would thus show up here as unpainted. Each child must carry a
  // MeshRenderer, because the pointer is used without a check.
  static std::vector<Color> CoverColours(const PrintedBook& book) {
    std::vector<Color> out;
    for (const auto& child : book.Object().Children()) out.push_back(child->GetComponent<MeshRenderer>()->Material().color);
    return out;
  }
};

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};

TEST_F(ItemsTest, EachKindHasItsFixedTypeAndDefaultSizeAndReturnsTheSceneDataSize) {
  struct Case {
    const char* name;
    // Hides the concrete type, so one loop can serve all three kinds. The lambdas spell out their
    // return type because a deduced one would drop the reference and try to return an item by
    // value.
    std::function<GrabbableItem&(SceneObject&)> add;
    ItemType type;
    // The enumerator's number is pinned as well as its name, so reordering ItemType fails here.
    int value;
    Vector3 defaultSize;
  };
  const Case cases[] = {
      {"BlankBook", [](SceneObject& o) -> GrabbableItem& { return o.AddComponent<BlankBook>(); }, ItemType::BlankBook, 0,
       {0.75f, 0.15f, 0.75f}},
      {"PrintedBook", [](SceneObject& o) -> GrabbableItem& { return o.AddComponent<PrintedBook>(); },
       ItemType::PrintedBook, 1, {0.75f, 0.15f, 0.75f}},
      {"Money", [](SceneObject& o) -> GrabbableItem& { return o.AddComponent<Money>(); }, ItemType::Money, 2, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GrabbableItem& item = c.add(scene.CreateObject(c.name));
    EXPECT_EQ(item.Type(), c.type);
    EXPECT_EQ(static_cast<int>(item.Type()), c.value);
    EXPECT_EQ(item.Size(), c.defaultSize);

    SceneObject& tmpl = scene.CreateTemplate(std::string(c.name) + " template");
    GrabbableItem& fromData = c.add(tmpl);
    const Vector3 size{0.5f, 0.02f, 0.3f};
    // One of the three casts matches in each case, which lets SetField work on the concrete class
    // instead of GrabbableItem.
    if (auto* b = dynamic_cast<BlankBook*>(&fromData)) SetField(*b, "size", size);
    if (auto* p = dynamic_cast<PrintedBook*>(&fromData)) SetField(*p, "size", size);
    if (auto* m = dynamic_cast<Money*>(&fromData)) SetField(*m, "size", size);
    GrabbableItem& clone = scene.Clone(fromData);
    EXPECT_EQ(clone.Size(), size) << "the template's size reaches every clone";
    EXPECT_EQ(clone.Type(), c.type);
  }
}

TEST_F(ItemsTest, ComponentsAndKindsAreKnownToTheSceneFileByTheirNames) {
  EXPECT_EQ(ComponentRegistry::Instance().Find("BlankBook")->type, std::type_index(typeid(BlankBook)));
  EXPECT_EQ(ComponentRegistry::Instance().Find("PrintedBook")->type, std::type_index(typeid(PrintedBook)));
  EXPECT_EQ(ComponentRegistry::Instance().Find("Money")->type, std::type_index(typeid(Money)));
  EXPECT_EQ(ComponentRegistry::Instance().Find("Bag")->type, std::type_index(typeid(Bag)));
  // The argument only selects the enum: names 0 and 1 are found although the field was made from
  // Money.
  const EnumField kinds = MakeEnumField(ItemType::Money);
  EXPECT_EQ(kinds.NameOf(0), "BlankBook");
  EXPECT_EQ(kinds.NameOf(1), "PrintedBook");
  EXPECT_EQ(kinds.NameOf(2), "Money");
}

TEST_F(ItemsTest, APrintedBookDrawsOneColourWhenMadeAndPaintsEveryCover) {
  struct Case {
    const char* name;
    std::vector<Color> colors;
    int covers;
    std::vector<int> draws;  // scripted results of Range(0, colors.size())
    Color expected;
  };
  // In the third case a draw of 1 picks index 1 of red, green, blue, hence green. In the last case
  // both compared colour lists are empty, so the recorded draw is what decides it.
  const Case cases[] = {
      {"no colours: transparent black, no draw", {}, 2, {}, Color::Clear()},
      {"one colour", {kRed}, 2, {0}, kRed},
      {"the drawn entry", {kRed, kGreen, kBlue}, 3, {1}, kGreen},
      {"no covers: still drawn", {kRed, kGreen}, 0, {1}, kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintedBook& tmpl = MakeBookTemplate(c.colors, c.covers);
    // Built anew for each case, so intCalls starts empty and holds just the draws of this one
    // clone.
    ScriptedRandom random;
    for (int d : c.draws) random.QueueInt(d);
    PrintedBook& book = scene.Clone(tmpl);
    EXPECT_EQ(CoverColours(book), std::vector<Color>(static_cast<std::size_t>(c.covers), c.expected));
    EXPECT_EQ(random.intCalls.size(), c.draws.size());
    // The upper bound is the number of colours: three colours must give the call (0, 3), which
    // leaves 0 to 2 as results.
    for (const auto& call : random.intCalls) EXPECT_EQ(call, std::make_pair(0, static_cast<int>(c.colors.size())));
  }
}

TEST_F(ItemsTest, EachBookPaintsOnlyItsOwnCoversAndTheTemplateStaysUnpainted) {
  PrintedBook& tmpl = MakeBookTemplate({kRed, kGreen, kBlue});
  ScriptedRandom random;
  // Results are used in cloning order: 2 gives the first book blue, 0 gives the second red.
  random.QueueInt(2);
  random.QueueInt(0);
  PrintedBook& first = scene.Clone(tmpl);
  PrintedBook& second = scene.Clone(tmpl);
  EXPECT_EQ(CoverColours(first), std::vector<Color>(2, kBlue));
  EXPECT_EQ(CoverColours(second), std::vector<Color>(2, kRed));
  // White is the colour of a cover nobody painted, so the template neither drew a colour nor
  // received one from its clones.
  EXPECT_EQ(CoverColours(tmpl), std::vector<Color>(2, Color::White()));

  // Repainting one cover after cloning would leak into the other book or the template if they
  // shared a material.
  first.Object().Children()[0]->GetComponent<MeshRenderer>()->SetColor(kGreen);
  EXPECT_EQ(CoverColours(second), std::vector<Color>(2, kRed));
  EXPECT_EQ(CoverColours(tmpl), std::vector<Color>(2, Color::White()));
}

TEST_F(ItemsTest, AnUnsetCoverEntryIsReportedAndTheOtherCoversAreStillPainted) {
  SceneObject& book = scene.CreateTemplate("Printed Book");
  PrintedBook& tmpl = book.AddComponent<PrintedBook>();
  MeshRenderer& cover = scene.CreateObject("cover", &book.GetTransform()).AddComponent<MeshRenderer>();
  // The null entry has no object behind it, so the real cover is list entry 1 but child 0 of the
  // book.
  SetField(tmpl, "coverRenderers", std::vector<MeshRenderer*>{nullptr, &cover});
  // With a single colour the draw can only give blue, so no scripted random source is needed.
  SetField(tmpl, "colors", std::vector<Color>{kBlue});

  LogCapture log;
  PrintedBook& made = scene.Clone(tmpl);
  EXPECT_EQ(log.Count(LogLevel::Error, "coverRenderers[0] is not set"), 1);
  EXPECT_EQ(made.Object().Children()[0]->GetComponent<MeshRenderer>()->Material().color, kBlue);
}

}  // namespace
