// Sets an object's fields from YAML without knowing its class: the object's own write transfer gives its present
// state, its type tree says which bytes are which field, and its read transfer takes the result back.
#pragma once

#include "Objects/InstanceID.h"
#include "Tools/Builder/SourceNode.h"

#include <functional>

class Object;

// Finds what `reference` names, for a field that holds a `className`.
using ReferenceResolver = std::function<InstanceID(const SourceNode& reference, std::string_view className)>;

// Fields that are left out keep their values; a list that is given replaces the old one.
void FillFields(Object& object, const SourceNode& fields, const ReferenceResolver& resolve);

// For fields that the builder makes itself, whose references are instance IDs.
void FillGeneratedFields(Object& object, const YAML::Node& fields);
