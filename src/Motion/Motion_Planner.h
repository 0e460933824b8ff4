// Step planners without a grid: a straight step toward a goal, a step along a potential field that
// steers around obstacles, and the paths both build by stepping a saved instance until it arrives.
// "Free" places: with the object -3 (all) a place is free when it meets no solid instance, or no
// instance at all when `checkAll` is set; with an object or instance id a place is free when it
// meets no instance of it. Main thread only.
#pragma once

#include <cstdint>

class CGameInstance;

// The potential-field settings shared by every instance.
struct MotionPotentialSettings {
    float maxRotation = 30.0f;   // degrees an instance may turn in one step
    float rotationStep = 10.0f;  // degrees between tried directions
    float ahead = 3.0f;          // look-ahead in steps
    bool onSpot = true;          // turn on the spot when no direction is free
};

// Direction from (x1, y1) to (x2, y2) in degrees, [0, 360), 0 to the right and 90 up.
float Motion_PointDirection(float x1, float y1, float x2, float y2);
// The difference of two angles in degrees, [0, 180].
float Motion_AngleDifference(float a, float b);
// The free-place test of the planners for the instance placed at (x, y).
bool Motion_PlaceFree(CGameInstance* instance, float x, float y, int32_t object, bool checkAll);

// Replaces the settings; each number below 1 (or not a number) is stored as 1.
void Motion_PotentialSettings(float maxRotation, float rotationStep, float ahead, bool onSpot);
const MotionPotentialSettings& Motion_GetPotentialSettings();
// Back to the initial settings (game start).
void Motion_ResetPotentialSettings();

// One step toward the goal; true when the goal is reached (or within the step, free or not).
bool Motion_LinearStep(CGameInstance* instance, float xgoal, float ygoal, float stepSize, int32_t object,
                       bool checkAll);
bool Motion_PotentialStep(CGameInstance* instance, float xgoal, float ygoal, float stepSize, int32_t object,
                          bool checkAll);
// Fill the path with the steps taken toward the goal and put the instance back where it was;
// true when the goal was reached. False without the path, with a step size of 0 or less (and a
// factor below 1 for the potential path), when the instance gets stuck, or when the path would
// grow past MOTION_PATH_MAX_POINTS points.
constexpr int32_t MOTION_PATH_MAX_POINTS = 100000;
bool Motion_LinearPath(CGameInstance* instance, int32_t path, float xgoal, float ygoal, float stepSize, int32_t object,
                       bool checkAll);
bool Motion_PotentialPath(CGameInstance* instance, int32_t path, float xgoal, float ygoal, float stepSize, float factor,
                          int32_t object, bool checkAll);
