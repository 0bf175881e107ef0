#pragma once

#include "tree/Attribute.h"

namespace Vexlink3 {

// An object of the tree: attributes, parameters and sub-folders, each in its
// own map, so one name may stand for one of each.
class Folder : public AttributeContainer
{
public:
    // A folder gets its parent when it is inserted.
    Folder(IAttributeChangeSink* sink, const std::string& name, const char* valueText, IStorageElementFactory* factory,
        bool localValue);
    ~Folder() override;

    int GetKind() const override { return KindObject; }
    void SetChangeSink(IAttributeChangeSink* sink) override;
    std::string Dump(int indent, bool recursive) const override;
    std::vector<Attribute*> GetChildren() const override;
    IStorageElementFactory* GetStorageFactory() const override;

    // "." is this folder, ".." its parent (itself at the root).
    Folder* FindChild(std::string_view name);
    Parameter* FindParameter(std::string_view name) const;
    Parameter& InsertParameter(const Parameter& source, IStorageElementFactory* factory);
    Folder& InsertFolder(const Folder& source, IStorageElementFactory* factory);
    bool DeleteParameter(const std::string& name);
    bool DeleteFolder(const std::string& name);
    void DeleteAllParameters();
    void DeleteAllFolders();
    void CopyParametersFrom(const Folder& source, IStorageElementFactory* factory);
    std::vector<Parameter*> GetParameters() const;
    std::vector<Folder*> GetFolders() const;

    LookupResult Resolve(const std::string& path, Folder*& folder, Parameter*& parameter, Attribute*& attribute);
    // True when the element is this folder or one of its ancestors.
    bool IsWithin(const Attribute* element) const;

private:
    std::map<std::string, std::unique_ptr<Parameter>, std::less<>> m_parameters;
    std::map<std::string, std::unique_ptr<Folder>, std::less<>> m_folders;
};

} // namespace Vexlink3
