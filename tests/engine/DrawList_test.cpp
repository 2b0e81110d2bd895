// A draw list built again in place over the list of the frame before holds
// exactly what a fresh list would: every kind, field and clip of the new
// items, none of the old ones.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "engine/DrawList.h"

namespace engine {
namespace {

// Turns draw lists into text so that a list rebuilt over old contents can be compared with one
// built from nothing. Short item plans go through AddAll, which rewinds the list, adds the items
// and trims it, in that order; Describe then writes one line per item. A field that Describe
// leaves out is not compared, so a new field needs adding there as well as in AddAll.
std::string Describe(const Rect& r) {
  std::ostringstream s;
  s << r.x << "," << r.y << "," << r.w << "," << r.h;
  return s.str();
}

// The plan {'s', 1} with three sprites reads "sprite b 1,1,10,20 0.5,0.1 3 1,0.1 0 unclipped". A
// null sprite prints as none.
std::string Describe(const DrawList& list) {
  std::ostringstream s;
  for (const DrawItem& item : list.items) {
    if (const auto* p = std::get_if<DrawSprite>(&item.what))
      s << "sprite " << (p->sprite ? p->sprite->path : "none") << " " << Describe(p->rect) << " " << p->pivot.x
        << "," << p->pivot.y << " " << p->rotation << " " << p->color.r << "," << p->color.a << " "
        << p->preserveAspect;
    else if (const auto* r = std::get_if<DrawRect>(&item.what))
      s << "rect " << Describe(r->rect) << " " << r->color.g << " " << r->radius << " " << r->outline;
    else if (const auto* t = std::get_if<DrawText>(&item.what))
      s << "text '" << t->text << "' " << Describe(t->rect) << " " << t->fontSize << " " << t->bold;
    // The clip rectangle is printed only for clipped items, so a stale rectangle on an unclipped
    // item does not count as a difference.
    s << (item.clipped ? " clip " + Describe(item.clip) : std::string(" unclipped")) << "\n";
  }
  return s.str();
}

// Only the path is set, as that is what tells sprites apart in the text.
SpritePtr MakeSprite(const std::string& path) {
  auto s = std::make_shared<Sprite>();
  s->path = path;
  return s;
}

// One item to add: kind 's'prite, 'r'ect or 't'ext; `n` varies its fields.
struct ItemPlan {
  // Any letter other than 's' or 'r' is added as text.
  char kind;
  int n;
  bool clipped = false;
};

// Needs at least one sprite, because the index is n modulo their number, and n must not be
// negative, because it also sets the text length.
void AddAll(DrawList& list, const std::vector<ItemPlan>& plans, const std::vector<SpritePtr>& sprites) {
  list.Rewind();
  for (const ItemPlan& p : plans) {
    float f = static_cast<float>(p.n);
    // Passed for unclipped items as well, so the flag alone must decide whether it applies.
    Rect clip{f, 1, 2, 3};
    if (p.kind == 's')
      list.AddSprite(sprites[p.n % sprites.size()], {f, f, 10, 20}, {0.5f, f / 10}, f * 3, {1, 1, 1, f / 10},
                     p.n % 2 == 0, p.clipped, clip);
    else if (p.kind == 'r')
      list.Add(DrawRect{{f, 0, 5, 5}, {0, f, 0, 1}, f, 0, 0, {0, 0, 0, 1}, f / 2, {}}, p.clipped, clip);
    else
      list.Add(DrawText{std::string(static_cast<size_t>(p.n) * 7, 'x'), {0, f, 9, 9}, 10 + f, {}, TextAlign::Center,
                        true, p.n % 2 == 1, {}, {}},
               p.clipped, clip);
  }
  // Drops what is left of a longer earlier build: with four items before and one after, three old
  // ones must go.
  list.Trim();
}

struct RebuildCase {
  const char* what;
  std::vector<ItemPlan> before, after;
};

void PrintTo(const RebuildCase& c, std::ostream* os) { *os << c.what; }

class DrawListRebuild : public ::testing::TestWithParam<RebuildCase> {};

TEST_P(DrawListRebuild, HoldsWhatAFreshListWould) {
  const RebuildCase& c = GetParam();
  std::vector<SpritePtr> sprites{MakeSprite("a"), MakeSprite("b"), MakeSprite("c")};
  DrawList fresh, reused;
  AddAll(fresh, c.after, sprites);
  AddAll(reused, c.before, sprites);
  AddAll(reused, c.after, sprites);
  EXPECT_EQ(Describe(reused), Describe(fresh));
  // Compared with the plan and not with the fresh list, so it also fails if both lists are wrong
  // in the same way.
  EXPECT_EQ(reused.items.size(), c.after.size());
}

// Each pair aims at one kind of leftover. In the second, a text of 5 * 7 = 35 characters gives way
// to one of 7; in the third, each place changes from one item type to another.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawListRebuild,
    ::testing::Values(RebuildCase{"the same items", {{'s', 1}, {'r', 2}, {'t', 3}}, {{'s', 1}, {'r', 2}, {'t', 3}}},
                      RebuildCase{"other fields and sprites", {{'s', 1}, {'r', 2}, {'t', 5}}, {{'s', 2}, {'r', 4}, {'t', 1}}},
                      RebuildCase{"other kinds at each place", {{'s', 1}, {'r', 2}, {'t', 3}}, {{'t', 4}, {'s', 5}, {'r', 6}}},
                      RebuildCase{"fewer items", {{'s', 1}, {'t', 2}, {'r', 3}, {'s', 4}}, {{'s', 1}}},
                      RebuildCase{"more items", {{'s', 1}}, {{'s', 1}, {'t', 2}, {'r', 3}, {'s', 4}}},
                      RebuildCase{"none after some", {{'s', 1}, {'t', 2}}, {}},
                      RebuildCase{"clips come and go", {{'s', 1, true}, {'t', 2}, {'r', 3, true}},
                                  {{'s', 1}, {'t', 2, true}, {'r', 3}}}));

TEST(DrawList, ClearStartsTheNextBuildAtTheFront) {
  std::vector<SpritePtr> sprites{MakeSprite("a")};
  DrawList list, fresh;
  AddAll(list, {{'t', 1}, {'t', 2}}, sprites);
  // Clear is used here without Rewind or Trim: the two texts must be gone and the rectangle must
  // come out as the only line.
  list.Clear();
  list.Add(DrawRect{{1, 2, 3, 4}, {}, 0, 0, 0, {}, 0, {}});
  fresh.Add(DrawRect{{1, 2, 3, 4}, {}, 0, 0, 0, {}, 0, {}});
  EXPECT_EQ(Describe(list), Describe(fresh));
}

}  // namespace
}  // namespace engine
