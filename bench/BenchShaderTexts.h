// The shader the shader benchmarks translate: the engine's matrices and colour passed on, a texture
// read and tinted by two globals of the game's.
#pragma once

namespace bench_shader {

constexpr const char* kVertex = R"(float4x4 cx_Matrices[5];
struct VSIn { float3 pos : POSITION; float4 colour : COLOR0; float2 uv : TEXCOORD0; };
struct VSOut { float4 pos : POSITION; float4 colour : COLOR0; float2 uv : TEXCOORD0; };
VSOut main(VSIn i) { VSOut o; o.pos = mul(cx_Matrices[4], float4(i.pos, 1.0)); o.colour = i.colour; o.uv = i.uv; return o; }
)";

constexpr const char* kFragment = R"(sampler2D cx_BaseTexture;
float3 u_tint;
float u_amount;
float4 main(float4 colour : COLOR0, float2 uv : TEXCOORD0) : COLOR0
{
    float4 t = tex2D(cx_BaseTexture, uv) * colour;
    return float4(lerp(t.rgb, t.rgb * u_tint, u_amount), t.a);
}
)";

}  // namespace bench_shader
