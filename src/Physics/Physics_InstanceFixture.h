// The fixture an instance's body is made from: its object's physics settings, with the shape
// points scaled by the world's metres a pixel and the instance's image scale.
#pragma once

class CGameInstance;
class CPhysicsFixture;

// Fills `fixture` from the instance's object. A circle takes the x of the object's second shape
// point as its radius, scaled by the image scale only when both axes share it; a box or polygon
// takes every point scaled on each axis, in reverse order when the scale mirrors the shape. Shape
// faults are reported (not fatal), a polygon's naming the object and which fault it is
// (Physics_CheckPolygon); false when the object does not use physics or gives no shape.
bool Physics_FixtureFromObject(const CGameInstance& instance, float scale, CPhysicsFixture* fixture);
