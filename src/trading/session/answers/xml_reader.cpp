#include "trading/session/answers/xml_reader.h"

#include "platform/files.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

constexpr int kMaxDepth = 64;

QString Decode(const QByteArray& bytes)
{
    const QByteArray declaration = bytes.left(bytes.indexOf("?>") + 1).toLower();
    const bool utf8 = bytes.startsWith("\xEF\xBB\xBF") || declaration.contains("utf-8");
    return (utf8 ? QString::fromUtf8(bytes) : FromGbk(bytes)).trimmed();
}

// Sites write bare ampersands, and end tags in another case than their start tags. Neither is XML.
// No entity but the standard ones survives this, so none can be made to grow without bound.
QString MakeWellFormed(QString text)
{
    static const QRegularExpression bareAmpersand("&(?!(?:amp|lt|gt|quot|apos|#[0-9]+|#x[0-9a-fA-F]+);)");
    static const QRegularExpression tagName("</?[A-Za-z][A-Za-z0-9_.:-]*");
    text.replace(bareAmpersand, "&amp;");
    for (const QRegularExpressionMatch& tag : tagName.globalMatch(QString(text)))
        text.replace(tag.capturedStart(), tag.capturedLength(), tag.captured().toLower());
    return text;
}

void ReadContent(QXmlStreamReader& xml, xml_node& parent, int depth)
{
    if (depth > kMaxDepth)
        return xml.raiseError();
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::EndElement) {
        if (xml.isCharacters()) {
            parent.text += xml.text();
        } else if (xml.isStartElement()) {
            xml_node& child = parent.children.emplace_back();
            child.name = xml.qualifiedName().toString();
            for (const QXmlStreamAttribute& attribute : xml.attributes())
                child.attributes.push_back({attribute.qualifiedName().toString(), attribute.value().toString()});
            ReadContent(xml, child, depth + 1);
        }
    }
    parent.text = parent.text.trimmed();
}

template <typename Named>
const Named* FindNamed(const std::vector<Named>& items, const QString& name)
{
    const auto found = std::ranges::find_if(
        items, [&](const Named& item) { return item.name.compare(name, Qt::CaseInsensitive) == 0; });
    return found == items.end() ? nullptr : &*found;
}

} // namespace

bool CXmlReader::LoadFile(const QString& path)
{
    QXmlStreamReader xml(MakeWellFormed(Decode(ReadFile(path).value_or(QByteArray()))));
    xml.setNamespaceProcessing(false);
    xml_node document;
    ReadContent(xml, document, 0);
    m_document = xml.hasError() ? xml_node() : std::move(document);
    return !xml.hasError();
}

const xml_node* CXmlReader::FindPath(const QString& path) const
{
    const xml_node* node = &m_document;
    for (const QString& segment : path.split('/')) {
        if (node && !segment.trimmed().isEmpty())
            node = FindNamed(node->children, segment.trimmed());
    }
    return node == &m_document ? nullptr : node;
}

std::optional<QString> CXmlReader::FindAttribute(const xml_node& element, const QString& name)
{
    if (const xml_attribute* attribute = FindNamed(element.attributes, name))
        return attribute->value;
    if (const xml_node* child = FindNamed(element.children, name))
        return child->text;
    return std::nullopt;
}
