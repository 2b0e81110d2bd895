/*
 * Builds a fixed screen from canvas rectangles shared with the tests, which use the same constants
 * to aim clicks and probe pixels. The label is made before the button because the click handler
 * writes to its text, and LabelText reads that text back through the world.
 */
#include "TinyShowcase.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Ui.h"

namespace sdl_test {

using namespace engine;

namespace {

GameObject& Box(World& w, const char* name, Rect r) {
  GameObject& o = w.CreateUiObject(name, nullptr, {r.w, r.h});
  // The position is the rectangle's centre: kButtonRect gives (340 + 200, 760 + 80) = (540, 840).
  o.SetPosition(Vec3{r.x + r.w / 2, r.y + r.h / 2, 0});
  return o;
}

}  // namespace

std::string AssetsRoot() { return VENTALOFT_SOURCE_ASSETS; }

void BuildTinyShowcase(World& world) {
  Image& red = Box(world, "RedSquare", kRedSquare).AddComponent<Image>();
  red.color = kRed;
  red.raycastTarget = false;

  GameObject& panel = Box(world, "Label", kLabelRect);
  Image& back = panel.AddComponent<Image>();
  back.color = kLabelBack;
  back.raycastTarget = false;
  Text& label = panel.AddComponent<Text>();
  label.text = kLabelBefore;
  label.fontSize = 72;
  label.color = kWhite;

  GameObject& button = Box(world, "BtnShowcase", kButtonRect);
  Image& face = button.AddComponent<Image>();
  face.color = Color::Bytes(60, 160, 90);
  face.cornerRadius = 40;
  face.shadowOffset = 10;
  face.outline = 6;
  face.outlineColor = kWhite;
  Text& caption = button.AddComponent<Text>();
  caption.text = "点我";
  caption.fontSize = 64;
  caption.color = kWhite;
  caption.bold = true;
  Button& b = button.AddComponent<Button>();
  // Holds a reference to the label's Text, so that component must outlive any click on the button.
  b.onClick = [&label] { label.text = kLabelAfter; };

  GameObject& star = Box(world, "Star", kStarRect);
  Image& starImage = star.AddComponent<Image>();
  starImage.sprite = world.resources().LoadSprite("Images/Obj/Star");
  starImage.raycastTarget = false;
}

std::string LabelText(World& world) {
  // A missing object or Text gives an empty string, which matches neither label constant.
  GameObject* o = world.Find("Label");
  Text* t = o ? o->GetComponent<Text>() : nullptr;
  return t ? t->text : "";
}

}  // namespace sdl_test
