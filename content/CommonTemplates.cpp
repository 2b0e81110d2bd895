// The two common dialogs: the message dialog and the yes/no dialog. Both are a
// full-canvas window with a dimmed backdrop that blocks what lies beneath, a
// paper panel with the title, the content and their buttons.
#include "content/Content.h"
#include "content/Kit.h"
#include "engine/Translate.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "game/CommWidget/ConfirmDialogManager.h"
#include "game/CommWidget/GameTipManager.h"

namespace content {

namespace {

using namespace kit;

// Title bar on top, up to five lines of content, the buttons at the bottom.
constexpr Vec2 kPanelSize{900, 640};

struct DialogParts {
  GameObject* root;
  GameObject* title;
  GameObject* content;
  GameObject* panel;
};

DialogParts Dialog(World& w, GameObject* parent, const std::string& name) {
  GameObject& root = w.CreateUiObject(name, parent, {engine::kCanvasWidth, engine::kCanvasHeight});
  root.SetLocalPosition({0, 0, 0});
  Backdrop(w, root);
  GameObject& panel = Panel(w, root, "Panel", {0.5f, 0.5f}, {0, 0}, kPanelSize);
  Box(w, panel, "TitleBar", {0.5f, 1}, {0, -70}, {kPanelSize.x - 8, 132}, kTheme, kPanelRadius);
  GameObject& title = Label(w, panel, "textDialogTitie", "", {0.5f, 1}, {0, -70}, {kPanelSize.x - 80, 110},
                            {kHeadingSize, kWhite, engine::TextAlign::Center, true});
  GameObject& body = Label(w, panel, "TextDialogContent", "", {0.5f, 0.5f}, {0, 20}, {kPanelSize.x - 120, 300},
                           {kBodySize, kTheme, engine::TextAlign::Center});
  return {&root, &title, &body, &panel};
}

}  // namespace

void RegisterCommonTemplates(World& world) {
  world.RegisterTemplate("Prefabs/UI/Comm/GameTipPanel", [](World& w, GameObject* parent) -> GameObject& {
    DialogParts d = Dialog(w, parent, "GameTipPanel");
    auto& tip = d.root->AddComponent<game::GameTipManager>();
    tip.textDialogTitie = d.title->GetRef<engine::Text>();
    tip.TextDialogContent = d.content->GetRef<engine::Text>();
    auto ref = tip.ref<game::GameTipManager>();
    // Escape closes it as Return on its focused OK does: OK is its cancel.
    Button(w, *d.panel, "BtnOk", {0.5f, 0}, {0, 110}, {420, 120}, {engine::Tr("好的"), ButtonStyle::Primary, "", "Escape"},
           [ref] {
             if (auto* t = ref.get()) t->BtnOk();
           });
    return *d.root;
  });

  world.RegisterTemplate("Prefabs/UI/Comm/ConfirmDialogPanel", [](World& w, GameObject* parent) -> GameObject& {
    DialogParts d = Dialog(w, parent, "ConfirmDialogPanel");
    auto& dlg = d.root->AddComponent<game::ConfirmDialogManager>();
    dlg.textDialogTitie = d.title->GetRef<engine::Text>();
    dlg.TextDialogContent = d.content->GetRef<engine::Text>();
    dlg.TextDialogContent->color = kTextDark;
    auto ref = dlg.ref<game::ConfirmDialogManager>();
    // The focus starts on the safe answer: a stray Return deletes or spends nothing.
    FocusFirst(Button(w, *d.panel, "BtnNo", {0.5f, 0}, {-210, 110}, {360, 120},
                      {engine::Tr("取消"), ButtonStyle::Secondary, "", "Escape"}, [ref] {
                        if (auto* c = ref.get()) c->BtnNo();
                      }));
    Button(w, *d.panel, "BtnYes", {0.5f, 0}, {210, 110}, {360, 120}, {engine::Tr("确定"), ButtonStyle::Primary, "", "Return"},
           [ref] {
             if (auto* c = ref.get()) c->BtnYes();
           });
    return *d.root;
  });
}

}  // namespace content
