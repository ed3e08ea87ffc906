// Procedural pictures for the screens, in one bright sports look: rounded panels and
// buttons (sliced, so any size keeps its corners), slider and input pieces, icons,
// avatars, kit shirts and the game's logo. Generated in code; each picture is made once
// per process and then shared (thread-safe), so repeated scene builds cost nothing.
#pragma once

#include "platform/math.h"
#include "platform/ui.h"

namespace pl::ui_art {

// The palette of the look.
namespace palette {
inline constexpr Color Green{0.22f, 0.78f, 0.32f};
inline constexpr Color Blue{0.18f, 0.53f, 0.95f};
inline constexpr Color Orange{1.00f, 0.60f, 0.12f};
inline constexpr Color Red{0.93f, 0.27f, 0.23f};
inline constexpr Color Yellow{1.00f, 0.82f, 0.20f};
inline constexpr Color Purple{0.56f, 0.36f, 0.94f};
inline constexpr Color Grey{0.60f, 0.64f, 0.70f};
inline constexpr Color Navy{0.09f, 0.15f, 0.29f};
inline constexpr Color Ink{0.12f, 0.14f, 0.22f};   // dark text on light panels
inline constexpr Color Paper{0.97f, 0.98f, 1.00f}; // light panel face
inline constexpr Color Gold{1.00f, 0.78f, 0.10f};
}  // namespace palette

enum class ButtonColor { Green, Blue, Orange, Red, Yellow, Purple, Grey };

// A rounded button with a glossy top and a darker lip, sliced (96x96, borders 34).
Sprite ButtonSprite(ButtonColor color);
// A round button face (128x128), for icon buttons.
Sprite RoundButtonSprite(ButtonColor color);
// A light rounded card with a soft shadow, sliced (96x96, borders 36).
Sprite PanelSprite();
// A translucent dark rounded card for dialogs over the game, sliced.
Sprite DarkPanelSprite();
// A rounded bar of one colour (64x24, borders 12): lines, headers, progress tracks.
Sprite BarSprite(Color color);
// Slider pieces: the sunken track, the bright fill and the round knob.
Sprite SliderTrackSprite();
Sprite SliderFillSprite();
Sprite SliderKnobSprite();
// White rounded field with a grey frame, sliced.
Sprite InputFieldSprite();
// A rounded square swatch of one colour with a white frame (96x96).
Sprite SwatchSprite(Color color);
// A rounded frame (outline only) that highlights a chosen item, sliced.
Sprite HighlightFrameSprite(Color color);

enum class Icon {
  Pause, Play, Home, Replay, Lock, StarGold, StarBlank, Flag, Tick, HandPointer, Sound, SoundOff,
  Close, Back, Ball,
};
// An icon (128x128 unless asked): white glyphs with a soft shadow (pause, play, home,
// replay, lock, tick, sound, close, back) or coloured pictures (stars, flag, hand, ball).
Sprite IconSprite(Icon icon, int size = 128);

// Number of avatars.
inline constexpr int kAvatarCount = 6;
// A round player portrait (192x192); index wraps into 0..kAvatarCount-1.
Sprite AvatarSprite(int index);

// A shirt (192x192) in kit 0, 1 or 2 (the kits of the match; others read as 0).
Sprite ShirtSprite(int kit);

// The game's logo (512x256): badge, ball, drawn path and the name.
Sprite LogoSprite();

}  // namespace pl::ui_art
