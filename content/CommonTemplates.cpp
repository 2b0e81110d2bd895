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
  GameObject& root = Window(w, parent, name);
  TitledPanel p = AddTitledPanel(w, root, {.size = kPanelSize, .titleName = "textDialogTitie", .titleWraps = true});
  GameObject& body = Label(w, *p.panel, {.name = "TextDialogContent", .offset = {0, 20},
                                         .size = {kPanelSize.x - 120, 300}, .style = {.color = kTheme}});
  return {&root, p.title, &body, p.panel};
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
    Button(w, *d.panel, {.name = "BtnOk", .anchor = {0.5f, 0}, .offset = {0, 110}, .size = {420, 120},
                         .caption = engine::Tr("好的"), .shortcutKey = "Escape",
                         .onClick = Call(ref, &game::GameTipManager::BtnOk)});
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
    FocusFirst(Button(w, *d.panel, {.name = "BtnNo", .anchor = {0.5f, 0}, .offset = {-210, 110}, .size = {360, 120},
                                    .caption = engine::Tr("取消"), .style = ButtonStyle::Secondary,
                                    .shortcutKey = "Escape",
                                    .onClick = Call(ref, &game::ConfirmDialogManager::BtnNo)}));
    Button(w, *d.panel, {.name = "BtnYes", .anchor = {0.5f, 0}, .offset = {210, 110}, .size = {360, 120},
                         .caption = engine::Tr("确定"), .shortcutKey = "Return",
                         .onClick = Call(ref, &game::ConfirmDialogManager::BtnYes)});
    return *d.root;
  });
}

}  // namespace content
