// The two-component vector of the particle solver (metres, metres per second) and its few operations.
#pragma once

#include <cmath>

struct CParticleVec {
    float x = 0;
    float y = 0;
};

inline CParticleVec operator+(CParticleVec a, CParticleVec b)
{
    return {a.x + b.x, a.y + b.y};
}
inline CParticleVec operator-(CParticleVec a, CParticleVec b)
{
    return {a.x - b.x, a.y - b.y};
}
inline CParticleVec operator*(float s, CParticleVec a)
{
    return {s * a.x, s * a.y};
}
inline CParticleVec& operator+=(CParticleVec& a, CParticleVec b)
{
    a.x += b.x;
    a.y += b.y;
    return a;
}
inline CParticleVec& operator-=(CParticleVec& a, CParticleVec b)
{
    a.x -= b.x;
    a.y -= b.y;
    return a;
}
inline float ParticleVec_Dot(CParticleVec a, CParticleVec b)
{
    return a.x * b.x + a.y * b.y;
}
inline float ParticleVec_Cross(CParticleVec a, CParticleVec b)
{
    return a.x * b.y - a.y * b.x;
}
// The velocity w × r of a point at r from the centre of a body turning at w radians per second.
inline CParticleVec ParticleVec_CrossSV(float w, CParticleVec r)
{
    return {-w * r.y, w * r.x};
}
inline float ParticleVec_LengthSq(CParticleVec a)
{
    return ParticleVec_Dot(a, a);
}
inline float ParticleVec_Length(CParticleVec a)
{
    return std::sqrt(ParticleVec_Dot(a, a));
}
// a turned by the angle whose cosine and sine are c and s.
inline CParticleVec ParticleVec_Rotate(CParticleVec a, float c, float s)
{
    return {c * a.x - s * a.y, s * a.x + c * a.y};
}
inline bool ParticleVec_Finite(CParticleVec a)
{
    return std::isfinite(a.x) && std::isfinite(a.y);
}
