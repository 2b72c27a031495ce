/*
 * Passes when registering the gameplay components runs through without crashing.
 */
#include <gtest/gtest.h>
#include "gameplay/Register.h"
TEST(GameplaySmoke, Registers) { RegisterGameplayComponents(); }
