// Resolves what a curve of a clip drives below a root transform: a transform's local position, rotation or scale, a
// float or bool field of a component or script, or one value of a renderer's material. Per-class type trees are made
// once and kept until shutdown; script classes are described afresh each time. Main thread only.
#pragma once

#include "Animation/BoundCurve.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class Material;
class MonoScript;
class Object;
class Transform;
class TypeTree;

struct CurveKey
{
    std::string path;
    std::int32_t classID = 0;
    std::string attribute;
    const MonoScript* script = nullptr;
    // True for a clip's float curve, which never drives a transform's vector values.
    bool isFloatCurve = false;
};

class AnimationBinder
{
public:
    // The binding hash of a curve key: never below 2.
    static std::uint32_t HashCurve(std::string_view path, std::int32_t classID, std::string_view attribute);

    // Fills `bound` for the key below `root`; false, with `bound` of type None, when nothing fits. `rendererID`
    // receives the renderer for material types, whose material index lands in `materialIndex`.
    bool FindTarget(const CurveKey& key, Transform& root, BoundCurve& bound, int& materialIndex);

    // Finds a float or bool field of a script's managed instance: its type and its byte offset from the instance's
    // start. Set by the scripting side, which can read the managed class.
    using ScriptFieldFinder = bool (*)(Object& behaviour, std::string_view attribute, BoundType& type,
                                       std::int64_t& offset);
    static void SetScriptFieldFinder(ScriptFieldFinder finder);
    // The renderer's material at `index`, made the renderer's own copy so that animating it changes no other
    // renderer; null when the renderer has no material there.
    static Material* GetAnimatedMaterial(Object& renderer, int index);
    // Writes `value` into the material property that a material curve is bound to; other curves write nothing.
    static void SetMaterialValue(Material& material, const BoundCurve& bound, float value);

    // Frees the cached type trees.
    void Clear();

private:
    bool CalculateTarget(std::int32_t classID, Object& target, std::string_view attribute, BoundCurve& bound,
                         int& materialIndex);
    bool CalculateMaterialTarget(std::string_view attribute, BoundCurve& bound, int& materialIndex);
    // "blendShapeWeights[N]" of a skinned mesh renderer with more than N blend shapes; a bad index is logged.
    static bool CalculateBlendShapeTarget(Object& renderer, std::string_view attribute, BoundCurve& bound);
    bool CalculateGenericTarget(std::int32_t classID, Object& target, std::string_view attribute, BoundCurve& bound);

    std::map<std::int32_t, std::unique_ptr<TypeTree>> m_TypeTrees;
};

AnimationBinder& GetAnimationBinder();
