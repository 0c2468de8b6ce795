// The numbers of the 53 samples of orvel.001, by what they sound like. The
// numbers are fixed: level scripts play samples by number.
#pragma once
#include <cstdint>

namespace orvel::Sample {
constexpr int32_t Title = 1;
constexpr int32_t FootstepEven = 2;
constexpr int32_t FootstepOdd = 3;
constexpr int32_t Hurt = 4;
constexpr int32_t Teleport = 5;
constexpr int32_t Heart = 6;
constexpr int32_t Food = 7;
constexpr int32_t LensOrBoots = 8;
constexpr int32_t GunFire = 9;         // the hero's gun and turrets
constexpr int32_t KeyPicked = 10;
constexpr int32_t DoorOpens = 11;
constexpr int32_t Explosion = 12;
constexpr int32_t Splash = 13;         // into a pit, or a barrel hit
constexpr int32_t BlockPushed = 14;
constexpr int32_t Conveyor = 15;
constexpr int32_t Clock = 16;
constexpr int32_t Calm = 17;           // hideout and calm
constexpr int32_t Healing = 18;        // medikit and good potion
constexpr int32_t PowerPillKill = 19;
constexpr int32_t EnemyShot = 20;
constexpr int32_t Spare = 21;
constexpr int32_t LastSecondsTick = 22;
constexpr int32_t LastSecondsTock = 23;
constexpr int32_t SignRead = 24;
constexpr int32_t DoorLocked = 25;
constexpr int32_t Switch = 26;
constexpr int32_t GunPicked = 27;
constexpr int32_t Bomb = 28;           // bomb or dynamite picked, bomb placed
constexpr int32_t Item = 29;           // map spot, lamp, page turn
constexpr int32_t SmartBomb = 30;
constexpr int32_t GiverGives = 31;
constexpr int32_t Confusion = 32;
constexpr int32_t Distortion = 33;     // distortion and magnifier
constexpr int32_t LowWarning = 34;     // low health or energy
constexpr int32_t MonsterDies = 35;
constexpr int32_t Drainer = 36;
constexpr int32_t Gunner = 37;
constexpr int32_t Giver = 38;
constexpr int32_t ShotAbsorbed = 39;
constexpr int32_t ShotDestroysItem = 40;
constexpr int32_t BootStepEven = 41;
constexpr int32_t BootStepOdd = 42;
constexpr int32_t PushFails = 43;
constexpr int32_t MenuMove = 44;
constexpr int32_t MenuEdge = 45;
constexpr int32_t MenuSelect = 46;
constexpr int32_t MenuBack = 47;       // main menu, pause, back
constexpr int32_t WrongCode = 48;
constexpr int32_t BossHit = 49;
constexpr int32_t BossDies = 50;
constexpr int32_t MirrorDeflects = 51;
constexpr int32_t EffectEnds = 52;
constexpr int32_t ExhaustedStep = 53;
}  // namespace orvel::Sample
