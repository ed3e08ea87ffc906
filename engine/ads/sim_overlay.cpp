#include "engine/ads/sim_overlay.h"

#include <algorithm>
#include <string>
#include <utility>

namespace pl::ads {

namespace {

constexpr Color kBackdrop{0.08f, 0.09f, 0.12f, 0.96f};
constexpr Color kPanel{0.93f, 0.93f, 0.9f, 1};
constexpr Color kInk{0.1f, 0.1f, 0.12f, 1};

// Accepts an empty reference, so closing twice does no harm, and leaves the reference empty
// afterwards.
void takeDown(Ref<GameObject>& root) {
  if (GameObject* g = root.get()) {
    // Hidden at once so that nothing on it is hit in the rest of this frame.
    g->SetActive(false);
    GameObject::Destroy(*g);
  }
  root.reset();
}

// A light button with a dark label.
Button& lightButton(const char* name, Transform& parent, const char* label, int fontSize) {
  Button& b = Ui::CreateButton(name, parent, {}, label, fontSize);
  b.GetComponent<Image>()->color = kPanel;
  if (Text* t = b.gameObject().GetComponentInChildren<Text>()) t->color = kInk;
  return b;
}

GameObject& keptCanvas(const char* name, int order) {
  GameObject& canvas = Ui::CreateCanvas(name, {1280, 720}, order);
  // The advertisement is what the game's safe area keeps clear of: it covers the screen.
  canvas.GetComponent<Canvas>()->keepToSafeArea = false;
  GameObject::DontDestroyOnLoad(canvas);
  return canvas;
}

}  // namespace

void FullScreenAd::Open(bool rewarded, Handlers handlers) {
  Close();
  GameObject& canvas = keptCanvas("adOverlay", kAdCanvasOrder);
  canvas_ = &canvas;

  // The backdrop takes every press meant for the game below; pressing it is a click on
  // the advertisement.
  Button& body = Ui::CreateButton("adBody", canvas.transform(), {}, "");
  Ui::Place(body, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  body.GetComponent<Image>()->color = kBackdrop;
  body.pressedScale = 1.f;
  if (handlers.body) body.onClick.AddListener(std::move(handlers.body));

  Image& card = Ui::CreateImage("adCard", body.transform(), {}, kPanel);
  RectTransform& cardRt = Ui::Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {760, 380});
  cardRt.shrinkToFit = true;  // a phone held upright is narrower than the card
  cardRt.fitMargin = 16;
  card.raycastTarget = false;
  Text& title = Ui::CreateText("adTitleTxt", card.transform(), rewarded ? "Rewarded advertisement" : "Advertisement",
                               52, kInk);
  Ui::Place(title, {0.5f, 1}, {0.5f, 1}, {0, -90}, {700, 80});
  Text& note = Ui::CreateText("adNoteTxt", card.transform(), "Simulated ad network", 30, kInk);
  Ui::Place(note, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {700, 50});

  Button& close = lightButton("adCloseBtn", canvas.transform(), "X", 44);
  Ui::Place(close, {1, 1}, {1, 1}, {-70, -70}, {96, 96});
  if (handlers.close) close.onClick.AddListener(std::move(handlers.close));
  close_ = &close.gameObject();

  shownSeconds_ = -1;
  if (rewarded) {
    Text& countdown = Ui::CreateText("adCountdownTxt", canvas.transform(), "", 40, {1, 1, 1, 1});
    // Under the card, the countdown and below it the way out, both centred: side by side
    // they would not fit a phone held upright.
    Ui::Place(countdown, {0.5f, 0}, {0.5f, 0}, {0, 140}, {600, 60});
    countdown_ = &countdown;
    Button& skip = lightButton("adSkipBtn", canvas.transform(), "Skip (no reward)", 28);
    Ui::Place(skip, {0.5f, 0}, {0.5f, 0}, {0, 40}, {300, 80});
    if (handlers.skip) skip.onClick.AddListener(std::move(handlers.skip));
    skip_ = &skip.gameObject();
    close.gameObject().SetActive(false);
  }
}

void FullScreenAd::SetCountdown(int seconds) {
  // The owner calls this every frame, so the text is rebuilt only when the whole second changes.
  // Without a countdown the call does nothing.
  if (seconds == shownSeconds_ || !countdown_) return;
  shownSeconds_ = seconds;
  countdown_->SetText("Reward in " + std::to_string(seconds) + " s");
}

void FullScreenAd::ShowClose() {
  if (countdown_) countdown_->SetText("Reward earned");
  if (GameObject* s = skip_.get()) s->SetActive(false);
  if (GameObject* c = close_.get()) c->SetActive(true);
}

void FullScreenAd::Close() {
  takeDown(canvas_);
  // The children go down with the canvas; clearing their references makes later SetCountdown and
  // ShowClose calls do nothing.
  countdown_.reset();
  close_.reset();
  skip_.reset();
}

void BannerStrip::Open(const BannerLayout& layout, std::function<void()> pressed) {
  Close();
  GameObject& canvas = keptCanvas("adBannerCanvas", kBannerCanvasOrder);
  canvas_ = &canvas;
  // -1 width spans the screen, -1 height is 90 units; vertical 1 is the top edge (else
  // the bottom); horizontal 1 places it from the left at leftMargin (else centred).
  const bool full = layout.width < 0;
  const float height = layout.height < 0 ? 90.f : static_cast<float>(layout.height);
  const float y = layout.vertical == 1 ? 1.f : 0.f;
  Button& strip = lightButton("adBanner", canvas.transform(), "Advertisement (banner)", 30);
  strip.pressedScale = 1.f;
  if (full) {
    Ui::Place(strip, {0, y}, {1, y}, {0, 0}, {0, height});
    strip.GetComponent<RectTransform>()->pivot = {0.5f, y};
  } else if (layout.horizontal == 1) {
    const float left = layout.leftMargin < 0 ? 0.f : static_cast<float>(layout.leftMargin);
    Ui::Place(strip, {0, y}, {0, y}, {left, 0}, {static_cast<float>(layout.width), height});
    strip.GetComponent<RectTransform>()->pivot = {0, y};
  } else {
    Ui::Place(strip, {0.5f, y}, {0.5f, y}, {0, 0}, {static_cast<float>(layout.width), height});
  }
  if (pressed) strip.onClick.AddListener(std::move(pressed));
  strip_ = strip.GetComponent<RectTransform>();
  bottom_ = y == 0.f;
}

bool BannerStrip::Close() {
  const bool was = static_cast<bool>(canvas_);
  takeDown(canvas_);
  strip_.reset();
  return was;
}

float BannerStrip::BottomHeightPixels() const {
  const RectTransform* strip = strip_.get();
  if (!strip || !bottom_) return 0.f;
  return std::max(0.f, strip->screenRect().yMax());
}

}  // namespace pl::ads
