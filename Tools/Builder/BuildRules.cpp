/*
 * Gathers what a set of documents depends on, turns their objects into reference lists for
 * generated fields, and hashes stored layouts. CollectShippedDependencies gives the documents,
 * ListObjectsOf turns them into references, and PlacePreloadData stores those in an object with a
 * fixed place. HashClassLayouts creates a sample object per class and passes its type tree to
 * HashTypeTreeLayout.
 */
#include "Tools/Builder/BuildRules.h"

#include "Assets/Loading/PreloadData.h"
#include "Objects/Transfer/SerializedState.h"
#include "Objects/Transfer/TypeTree.h"
#include "Tools/Builder/FieldFiller.h"

#include <zlib.h>

#include <set>

namespace
{
// Writing the child count before the children keeps nesting apart: A holding B that holds C gives
// the counts 1, 1, 0, while A holding both B and C gives 2, 0, 0.
void DescribeLayout(const TypeTree& field, Bytes& out)
{
    AppendTerminated(out, field.GetType());
    AppendTerminated(out, field.GetName());
    AppendNative(out, field.m_Version);
    // Of the meta flags only the alignment counts, so a change in another flag leaves the hash as
    // it was.
    AppendNative(out, field.m_MetaFlags & kMetaAlignAfter);
    AppendNative(out, static_cast<std::uint32_t>(field.m_Children.size()));
    for (const TypeTree& child : field.m_Children)
        DescribeLayout(child, out);
}
} // namespace

std::vector<Document*> CollectShippedDependencies(const std::vector<Document*>& documents)
{
    std::vector<Document*> shipped;
    std::set<Document*> seen;
    for (const Document* document : documents)
    {
        for (Document* dependency : document->CollectDependencies())
        {
            // The set only answers whether a document was met before; the vector keeps the order
            // of first meeting, so the result does not follow pointer values.
            if (!dependency->GetName().starts_with(kBuiltinFolder) && seen.insert(dependency).second)
                shipped.push_back(dependency);
        }
    }
    return shipped;
}

YAML::Node ListObjectsOf(const std::vector<Document*>& documents)
{
    YAML::Node references(YAML::NodeType::Sequence);
    for (const Document* document : documents)
    {
        for (const Object* object : document->GetObjects())
            references.push_back(object->GetInstanceID());
    }
    return references;
}

void PlacePreloadData(OutputFile& sharedAssets, const std::vector<Document*>& dependencies, Document& owner)
{
    YAML::Node fields;
    fields["m_Assets"] = ListObjectsOf(dependencies);
    Object& preloadData = owner.Create(ClassID::PreloadData);
    FillGeneratedFields(preloadData, fields);
    sharedAssets.Place(preloadData, PreloadData::kPathID);
}

std::uint32_t HashTypeTreeLayout(const TypeTree& tree)
{
    Bytes layout;
    DescribeLayout(tree, layout);
    return static_cast<std::uint32_t>(crc32_z(0, layout.data(), layout.size()));
}

std::map<int, std::uint32_t> HashClassLayouts()
{
    // Managers are never part of a bundle's assets, and making one would disturb those of the settings.
    std::vector<ClassID> classIDs;
    FindAllDerivedClasses(ClassID::EditorExtension, &classIDs, true);

    std::map<int, std::uint32_t> hashes;
    Document samples("Class samples");
    for (const ClassID classID : classIDs)
    {
        TypeTree tree;
        BuildTypeTree(samples.Create(classID), tree, kNoTransferFlags);
        hashes[static_cast<int>(classID)] = HashTypeTreeLayout(tree);
    }
    return hashes;
}
