// The small XML replies of a broker's web site. Names compare without regard to case.
#pragma once

#include <QString>

#include <optional>
#include <vector>

struct xml_attribute {
    QString name;
    QString value;
};

struct xml_node {
    QString name;
    QString text; // without the white space around it
    std::vector<xml_attribute> attributes;
    std::vector<xml_node> children;
};

class CXmlReader {
public:
    // GBK, unless the document says that it is UTF-8. False, and nothing is left, when it cannot be read or parsed.
    bool LoadFile(const QString& path);

    // "/verify/ret/" is the first ret in verify. Null when there is none; valid until the next load.
    const xml_node* FindPath(const QString& path) const;
    // The value of the element's attribute, or else the text of its child of that name: sites write either.
    static std::optional<QString> FindAttribute(const xml_node& element, const QString& name);

private:
    xml_node m_document;
};
