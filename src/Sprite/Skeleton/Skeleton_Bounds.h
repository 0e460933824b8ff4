// Bounding-box attachments of a posed skeleton as screen polygons, with the box around them, and
// the geometric tests of collisions against them.
#pragma once

#include <vector>

#include "Sprite/Skeleton/Skeleton_Pose.h"

class CSkeletonBounds {
public:
    std::vector<std::vector<SkeletonPoint>> polygons;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;

    // Rebuilds the polygons from the slots' bounding boxes; the box is empty without any.
    void Update(const CSkeletonPose& pose);
    bool ContainsPoint(float px, float py) const;
    // Whether the segment (x1, y1)-(x2, y2) crosses an edge of a polygon or lies inside one.
    bool IntersectsSegment(float x1, float y1, float x2, float y2) const;
    // Whether an edge of one of the other's polygons meets these polygons.
    bool IntersectsBounds(const CSkeletonBounds& other) const;
};
