#include "menu/loading.h"

#include "base/log_texts.h"
#include "base/pref_keys.h"
#include "platform/app.h"
#include "platform/prefs.h"

#include <charconv>
#include <string>

namespace game {
using namespace pl;

int StoredConsentAnswer() {
  // Written as text; an integer left by another writer is taken as it is.
  if (!PlayerPrefs::HasKey(prefs::kNpa)) return -1;
  const std::string text = PlayerPrefs::GetString(prefs::kNpa, "");
  if (text.empty()) return PlayerPrefs::GetInt(prefs::kNpa, -1);
  int value = -1;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return (ec == std::errc() && ptr == end) ? value : -1;
}

void Loading::Start() {
  PlayerPrefs::SetFloat(prefs::kGameCompleted, 0.f);
  // The menu's content is made while the splash shows; the splash keeps its time.
  SceneManager::PrepareInBackground(kMenuScene);
  beginStartGame();
  // The consent gate runs once the splash is up, in the same frame.
  afterSplashScreenFunc();
}

void Loading::beginStartGame() {
  // A routine still waiting (frozen behind the prompt, or started a moment ago) would
  // request a second load of the menu: the newest routine alone goes on.
  StopCoroutine(startGame_);
  startGame_ = StartCoroutine(StartGame(), "StartGame");
}

Coroutine Loading::StartGame() {
  splash_Panel->SetActive(true);
  co_await WaitForSeconds{loadingDelay};
  if (loadRequested_) co_return;
  loadRequested_ = true;
  Debug::Log(logtext::kStartUpLoadingMenu);
  SceneManager::LoadSceneAsync(kMenuScene);
}

void Loading::afterSplashScreenFunc() {
  if (PlayerPrefs::GetInt(prefs::kIsConsentBox, 0) != 0) {
    beginStartGame();
    return;
  }
  CheckForGDPR();
}

void Loading::CheckForGDPR() {
  if (StoredConsentAnswer() != -1) return;
  GDPR_Popup->SetActive(true);
  Time::timeScale = 0.f;
  Debug::Log(logtext::kStartUpConsentPrompt);
}

void Loading::answer(const char* npa) {
  PlayerPrefs::SetString(prefs::kNpa, npa);
  GDPR_Popup->SetActive(false);
  Time::timeScale = 1.f;
  PlayerPrefs::SetInt(prefs::kIsConsentBox, 1);
  Debug::Log(std::string(logtext::kStartUpConsentAnswered) + npa);
  beginStartGame();
}

void Loading::OnUserClickAccept() { answer("0"); }

void Loading::OnUserClickCancel() { answer("1"); }

void Loading::OnUserClickPrivacyPolicy() {
  Debug::Log(logtext::kStartUpOpen + privacyPolicyLink);
  Application::OpenURL(privacyPolicyLink);
}

}  // namespace game
