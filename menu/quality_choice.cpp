/*
 * Turns a button index into a quality level, stores it, applies it and repaints the buttons. The
 * highlight is read back from the renderer rather than from the press, so the same repaint serves
 * opening the panel.
 */
#include "menu/quality_choice.h"

#include "base/log_texts.h"
#include "base/pref_keys.h"
#include "menu/ui_manager.h"
#include "menu/ui_sound_manager.h"
#include "platform/prefs.h"
#include "platform/render.h"

namespace game {
using namespace pl;

namespace {
constexpr QualityLevel kLevels[] = {QualityLevel::Auto, QualityLevel::Low, QualityLevel::High};
}  // namespace

void QualityChoice::OnEnable() { show(); }

void QualityChoice::chooseQualityFunc(int level) {
  PlayMenuClick(UI_SoundManager::instance);
  // The click has already sounded by now, but an index outside 0 to 2 stores and applies nothing.
  if (level < 0 || level >= static_cast<int>(std::size(kLevels))) return;
  const QualityLevel q = kLevels[level];
  PlayerPrefs::SetString(prefs::kQuality, RenderQuality::Word(q));
  RenderQuality::SetLevel(q);
  Debug::Log(std::string(logtext::kQuality) + RenderQuality::Word(q));
  show();
}

void QualityChoice::show() {
  const QualityLevel now = RenderQuality::level();
  for (std::size_t i = 0; i < buttonImgs.size() && i < std::size(kLevels); ++i)
    if (Image* im = buttonImgs[i].get()) im->color = kLevels[i] == now ? Color(1, 1, 1, 1) : Color(0.6f, 0.6f, 0.6f, 1);
}

}  // namespace game
