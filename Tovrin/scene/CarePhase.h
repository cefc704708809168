#pragma once

// The phases of a care visit, in the order a drawn pet goes through them.
enum class CarePhase { approach, lower, consume, lift, returnHome, clear };
