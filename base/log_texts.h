// Every fixed text of the game's log lines: the opening of each line and the separators
// between its values. Scenario scripts and tests find lines by these texts, so they are
// asserted by tests and must not change, not even a space or a doubled letter; a new line
// gets a new name here. Values (numbers, object names) are appended by the writer.
#pragma once

namespace game::logtext {

// ---- The hub ----------------------------------------------------------------------------
inline constexpr const char* kTotalGoal = "total goal : ";        // then the goals
// The three leading spaces part this from the number before it: "total goal : 3   crnt goal num :
// 1".
inline constexpr const char* kCrntGoalNum = "   crnt goal num : ";  // then the goal of the level
inline constexpr const char* kLevelComplete = "level complete : ";  // then the level number
// "outcome: GOAL body (x, y, z) mesh (x, y, z)": the word shown, where the ball's body
// and its mesh are.
inline constexpr const char* kOutcome = "outcome: ";
// This and kOutcomeMesh carry a space on both sides, so the values around them need none of their
// own.
inline constexpr const char* kOutcomeBody = " body ";
inline constexpr const char* kOutcomeMesh = " mesh ";
// Has no closing separator; a value appended directly would run into the last letter.
inline constexpr const char* kAllOpponentsIdle = "animate all oppnenet idolllllllllll";

// ---- The ball: kick, bend, flight and landing ------------------------------------------
inline constexpr const char* kKickSpeed = "kick speed : ";  // then the speed, kKickTo, the target
// Speed 30 gives "kick speed : 30 to " and then the target.
inline constexpr const char* kKickTo = " to ";
inline constexpr const char* kKickBoundForGoalLine = "kick bound for goal line : ";
inline constexpr const char* kDistance = "distance: ";  // then kSpeed, kTime
// Begins with a space so that it can follow the distance directly: "distance: 20 __speed : 40
// __time :  0.5".
inline constexpr const char* kSpeed = " __speed : ";
// Two spaces follow the colon here but one in kSpeed, so a search that includes the number must
// allow for both.
inline constexpr const char* kTime = " __time :  ";
// Capitalised, unlike kCurveLength: a case-sensitive search for "curve" finds the length line and
// not this one.
inline constexpr const char* kCurveSide = "Curve Side : ";
inline constexpr const char* kCurveLength = "curve length : ";
inline constexpr const char* kBallSpeed = "ball speed : ";
// Shares "goal line : " with kKickBoundForGoalLine, so a search needs the opening words to tell
// them apart.
inline constexpr const char* kBallAtGoalLine = "ball at goal line : ";
inline constexpr const char* kLongPassLanded = "long pass landed : ";
// A search for kLongPassLanded does not find this line, because that text goes on with " : " where
// this one has " near". The common start "long pass landed" finds both.
inline constexpr const char* kLongPassLandedNear = "long pass landed near its path's end";

// ---- The ball's contacts -----------------------------------------------------------------
inline constexpr const char* kLegTouched = "PLayer leg touched :  ";  // then the last holder
// With the two spaces that end kLegTouched, an empty holder name leaves three spaces before
// "Player".
inline constexpr const char* kLegTouchedPlayer = " Player name: ";
inline constexpr const char* kHeadTouched = "head touched :  ";
// The same text as kFollowTriggeredOpponent, so only the opening of a line tells a head touch from
// a follow trigger.
inline constexpr const char* kHeadTouchedPlayer = "      aiPlayer name: ";
// A search for plain "body" also finds outcome lines through kOutcomeBody; the repeated letters
// keep this one distinct.
inline constexpr const char* kKeeperBodySave = "bodyyyyyyyyyyyyyyyyyy";
inline constexpr const char* kKeeperHandSave = "handdddddddddddddddddd";
inline constexpr const char* kGroundBounce = "dirttttt";
inline constexpr const char* kOpponentHit = "opponent hit....";
// Plain "follow" also matches kFollowTriggered and kFollowOpponent, so a search needs the repeated
// letters.
inline constexpr const char* kFollowTeamPlayer = "followwwwwwwwwww";
inline constexpr const char* kFollowTriggered = "followfootball trigged  :  ";
inline constexpr const char* kFollowTriggeredOpponent = "      aiPlayer name: ";
inline constexpr const char* kFollowOpponent = "follow AIIIIIII";
// Identical to kIdleOpponentFromProbe up to "from"; "football script" or "spherecast script" then
// names the source.
inline constexpr const char* kIdleOpponentFromBall = "idle opponent player from football script : ";
// Shares "active player" with kActivePlayerName, so a search has to run on to "from" or "name".
inline constexpr const char* kActivePlayerFromBall = "active player from football script : ";
inline constexpr const char* kRangeLineHit = "range line hit ";

// ---- The detection probe -------------------------------------------------------------------
inline constexpr const char* kPlayersCount = "players count : ";
inline constexpr const char* kIdleOpponentFromProbe = "idle opponent player from spherecast script : ";
inline constexpr const char* kPlayersHit = "players hit from OverLapSphere : ";
// "nearest" splits the phrase, so a search for "active player" misses this line.
inline constexpr const char* kActiveNearestPlayer = "active nearest player : ";

// ---- The players ---------------------------------------------------------------------------
inline constexpr const char* kPlayerProbability = "player probability  : ";
// Two spaces stand before "perfect" and one ends the text; both count in an exact match.
inline constexpr const char* kLookAtRunPerfect = "look at run  perfect ";
// The 20 is part of the fixed text, not a filled-in value, so it does not follow a changed limit.
inline constexpr const char* kDistanceLessThan20 = "distance is less then 20 ";
inline constexpr const char* kPlayersInRadius = "players that comes in radius :  ";
inline constexpr const char* kPlayerFarCam = "player far cam";
inline constexpr const char* kPlayerMidCam = "player mid cam";
inline constexpr const char* kPlayerCloseCam = "player close cam";
inline constexpr const char* kActivePlayerName = "active player name: ";
// Ends without a space: appended directly, the name "Foe1" gives "run opponent AIFoe1".
inline constexpr const char* kRunOpponent = "run opponent AI";  // then the opponent's name
inline constexpr const char* kRandomTime = "random time : ";
inline constexpr const char* kDotOfPlayer = "dot of player : ";
inline constexpr const char* kKeeperRunForBall = "goal keeper run for ball func call";
inline constexpr const char* kKeeperSpeedUp = "goal keeper speed up";

// ---- The goal replay -----------------------------------------------------------------------
inline constexpr const char* kReplay = "replay: ";  // then how it ended: "skipped", "end"
// Like the other texts of this group, it starts with the whole of kReplay, so searching for
// kReplay alone finds them all. To find an ending, include its word, as in "replay: end".
inline constexpr const char* kReplayOpen = "replay: open, build-up ";
// "strike," keeps a search for kReplaySlow from matching this line, while "slow motion" finds
// both. The 1/3 is written into both texts and does not follow the playback rate.
inline constexpr const char* kReplayStrikeSlow = "replay: strike, slow motion at 1/3 speed";
inline constexpr const char* kReplaySlow = "replay: slow motion at 1/3 speed";
inline constexpr const char* kReplayCamera = "replay: camera ";
inline constexpr const char* kReplayAtNet = "replay: at the net, normal speed";
inline constexpr const char* kReplayKeepingClip = "replay: keeping a clip in ";
// A search for this text skips the failure lines, where "not" stands between "clip" and "saved".
inline constexpr const char* kReplayClipSaved = "replay: clip saved ";
inline constexpr const char* kReplayClipNotSaved = "replay: clip not saved: ";
// Equals kReplayClipNotSaved with a fixed reason added, so a search for that text counts skipped
// replays among the failures.
inline constexpr const char* kReplayClipSkipped = "replay: clip not saved: the replay was skipped";

// ---- The look-around swipe -----------------------------------------------------------------
inline constexpr const char* kCameraSwipeOrbit = "camera swipe: orbit ";

// ---- The ads service and its SDK -----------------------------------------------------------
inline constexpr const char* kAdsInitialized = "QX>> Initialization succeeded.";
// Differs from kInterstitialHasLoaded by one word, "is" against "has"; a search for "loaded" finds
// both.
inline constexpr const char* kInterstitialLoaded = "QX>> The interstitial ad is loaded.";
inline constexpr const char* kInterstitialHasLoaded = "QX>> The interstitial ad has loaded.";
// Ends at the colon without a space, so a message appended directly gives "error:timeout".
inline constexpr const char* kInterstitialLoadError = "QX>> The interstitial ad load error:";
inline constexpr const char* kInterstitialShown = "QX>> The interstitial ad is shown.";
inline constexpr const char* kInterstitialClicked = "QX>> The interstitial ad clicked.";
inline constexpr const char* kInterstitialImpression = "QX>> The interstitial ad impression.";
inline constexpr const char* kInterstitialClosed = "QX>> The interstitial ad closed.";
inline constexpr const char* kInterstitialShowError = "QX>> The interstitial ad show error:";
inline constexpr const char* kRewardLoaded = "QX>> The reward ad is loaded.";
inline constexpr const char* kRewardHasLoaded = "QX>> The reward ad has loaded.";
inline constexpr const char* kRewardLoadError = "QX>> The reward ad load error:";
// From here to kAdIsReady the texts lack the "QX>> " mark that the reward load texts above carry,
// so filtering by that mark misses them.
inline constexpr const char* kRewardShown = "The reward ad shown.";
inline constexpr const char* kRewardImpression = "The reward ad impression.";
inline constexpr const char* kRewardClosed = "The reward ad closed.";
inline constexpr const char* kRewardShowError = "The reward ad show error:";
inline constexpr const char* kRewardEarned = "The reward ad earned.";
// "not been" keeps a search for "has loaded" from matching this line.
inline constexpr const char* kRewardNotLoaded = "The reward ad has not been loaded.";
inline constexpr const char* kShowRewarded = "Show Rewarded ad ";
inline constexpr const char* kAdIsReady = "Ad is Ready";
// This and the next three texts do not say "banner"; a search for that word finds kBannerShowError
// but none of them.
inline constexpr const char* kBannerLoaded = "QX>> AdLoaded";
inline constexpr const char* kBannerOpened = "QX>> AdOpened";
inline constexpr const char* kBannerClosed = "QX>> AdClosed";
inline constexpr const char* kBannerImpression = "QX>> AdImpression";
inline constexpr const char* kBannerShowError = "QX>> The banner show error, the error code = ";
// Begins with a comma and no space: after error code 3 the line goes on "3,error message = ".
inline constexpr const char* kErrorMessage = ",error message = ";
inline constexpr const char* kInterAdCalled = "Inter Ad Called";

// ---- Start-up and the menus ----------------------------------------------------------------
inline constexpr const char* kStartUpReady = "start-up: ready";
inline constexpr const char* kStartUpLoadingMenu = "start-up: loading the menu";
inline constexpr const char* kStartUpConsentPrompt = "start-up: consent prompt";
inline constexpr const char* kStartUpConsentAnswered = "start-up: consent answered ";
inline constexpr const char* kStartUpOpen = "start-up: open ";
// Several scenes end a line with "ready", so a search has to keep the "menu: " opening.
inline constexpr const char* kMenuReady = "menu: ready";
inline constexpr const char* kMenuMainMenu = "menu: main menu";
inline constexpr const char* kMenuLevelSelection = "menu: level selection";
inline constexpr const char* kMenuLoadingScene = "menu: loading scene ";
// One of the two state words and then kMenuVolume complete the line: "menu: music playing, volume
// 0.5".
inline constexpr const char* kMenuMusic = "menu: music ";
inline constexpr const char* kMenuMusicPlaying = "playing";
inline constexpr const char* kMenuMusicSilent = "silent";
inline constexpr const char* kMenuVolume = ", volume ";
inline constexpr const char* kMenuOpen = "menu: open ";
inline constexpr const char* kMenuPlayerName = "menu: player name ";
inline constexpr const char* kMenuQuit = "menu: quit";
inline constexpr const char* kPitchColour = "pitch colour: ";
// Begins with a space because it follows the colour: "pitch colour: red is locked; nothing
// selected".
inline constexpr const char* kPitchColourLocked = " is locked; nothing selected";
// This text also occurs at the end of kPitchColourLocked, so a search for it alone finds refused
// choices too.
inline constexpr const char* kPitchColourSelected = " selected";
inline constexpr const char* kQuality = "quality : ";
inline constexpr const char* kLevelSelectReady = "level select: ready";
// BackKey::Press appends the step's name, then kBackNothing when no live button was found: "back:
// shop (nothing)". The + works because the name is a std::string; two of these pointers cannot be
// added.
inline constexpr const char* kBack = "back: ";
inline constexpr const char* kBackNothing = " (nothing)";

// ---- Developer tools and test scenes -------------------------------------------------------
inline constexpr const char* kCheckOne = "check 1";
inline constexpr const char* kToolsTaskAfter2s = "tools: task after 2 s";
// The scale is written into the text, so 0 and 1 each have a line of their own.
inline constexpr const char* kToolsTimeScale0 = "tools: time scale 0";
inline constexpr const char* kToolsTimeScale1 = "tools: time scale 1";
inline constexpr const char* kSpinLauncherLandedAt = "spin launcher: landed at ";
// The comma belongs to the separator, here and in kSpinLauncherWidestDrift, so values are appended
// bare.
inline constexpr const char* kSpinLauncherDriftAtLanding = ", drift at landing ";
inline constexpr const char* kSpinLauncherWidestDrift = ", widest drift ";
inline constexpr const char* kSpinLauncherStrength = "spin launcher: launch strength ";
// The opening of kSmokeReady and kSmokeClicked as well, so a search for it finds those lines too.
inline constexpr const char* kSmoke = "smoke: ";
inline constexpr const char* kSmokeReady = "smoke: ready";
inline constexpr const char* kSmokeClicked = "smoke: clicked ";
inline constexpr const char* kGalleryReady = "gallery: ready";
inline constexpr const char* kGalleryClicked = "gallery: clicked ";
inline constexpr const char* kGalleryRated = "gallery: rated ";
inline constexpr const char* kGalleryAvatar = "gallery: avatar ";
inline constexpr const char* kGalleryName = "gallery: name ";
inline constexpr const char* kGalleryVolume = "gallery: volume ";
inline constexpr const char* kAdsTestReady = "ads test: ready";
inline constexpr const char* kAdsTestReward = "ads test: reward ";

// ---- The program: the script player and the autoplay bot ----------------------------------
// "script: where ball at 640 360 of 1280 720": a place's screen point (from the bottom left)
// and the screen's size.
inline constexpr const char* kScriptWhere = "script: where ";
inline constexpr const char* kScriptWhereAt = " at ";
inline constexpr const char* kScriptWhereOf = " of ";
inline constexpr const char* kAutoplayDone = "autoplay: ";  // then the count, kAutoplayPaths
// Begins with a space to follow the count: "autoplay: 12 paths drawn".
inline constexpr const char* kAutoplayPaths = " paths drawn";

}  // namespace game::logtext
