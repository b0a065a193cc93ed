#include "ui/SaveNoticeView.h"

#include "engine/content/Template.h"
#include "engine/objects/Scheduler.h"
#include "engine/storage/Prefs.h"

namespace Game::UI {

void SaveNoticeView::Deserialize(Engine::FieldReader& fields) {
    fields.ObjectRef("notice", notice);
}

void SaveNoticeView::Awake() {
    if (auto shown = notice.Get())
        shown->SetActive(false);
    Follow();
    // Saves come from many places (a level built, a win, the mute button, a copy the page
    // kept or not), so the notice reads the store's one answer instead of each of them.
    Engine::AddTo(Engine::EveryUpdate([this] { Follow(); }), *this);
}

void SaveNoticeView::Follow() {
    const bool refused = Engine::PlayerPrefs::Current().saveRefused();
    if (refused == _shown)
        return;
    _shown = refused;
    if (refused)
        transform().SetAsLastSibling();
    if (auto shown = notice.Get())
        shown->SetActive(refused);
}

}  // namespace Game::UI
