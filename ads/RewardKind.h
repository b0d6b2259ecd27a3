#pragma once
// What a rewarded advert pays when it closes. The stored and logged value is the int.
enum class RewardKind : int { FreeCoins = 1, DoubleReward, MoreStuntTime, TryTruck, UnlockLevel, SkipLevel };
