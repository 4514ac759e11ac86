// Appending one document to another: its body with the parts, styles and numbering that the body
// refers to, under names and ids that the target does not use.
#include "export/docx_document.h"
#include "export/docx_parts.h"
#include "export/export_messages.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ruxa {

namespace {

constexpr const char* kOfficeRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kVmlOfficeNs = "urn:schemas-microsoft-com:office:office";
constexpr const char* kPackageRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kContentTypesNs = "http://schemas.openxmlformats.org/package/2006/content-types";
constexpr const char* kStylesRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
constexpr const char* kNumberingRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering";

std::string folderOf(const std::string& part) {
    size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// The relations of a part: "word/header1.xml" has "word/_rels/header1.xml.rels".
std::string relsNameOf(const std::string& part) {
    std::string folder = folderOf(part);
    return folder + "_rels/" + part.substr(folder.size()) + ".rels";
}

// The part a relation's target names, seen from the folder of the part that holds the relation.
std::string resolveTarget(const std::string& folder, const std::string& target) {
    std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : folder + target;
    std::vector<std::string> segments;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string s = path.substr(start, end - start);
        if (s == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!s.empty() && s != ".") {
            segments.push_back(s);
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string& s : segments) out += (out.empty() ? "" : "/") + s;
    return out;
}

// The target that names the part from the folder: relative below it, else from the package root.
std::string targetFrom(const std::string& folder, const std::string& part) {
    if (!folder.empty() && part.compare(0, folder.size(), folder) == 0) return part.substr(folder.size());
    return "/" + part;
}

bool sameTextAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool loadXml(pugi::xml_document& d, const std::string* bytes) {
    return bytes &&
           d.load_buffer(bytes->data(), bytes->size(),
                         pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single);
}

// Calls f on the node and every element below it.
template <class F> void eachElement(pugi::xml_node n, const F& f) {
    if (n.type() == pugi::node_element) f(n);
    for (pugi::xml_node c : n.children()) eachElement(c, f);
}

std::string prefixOf(std::string_view name) {
    size_t colon = name.find(':');
    return colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon));
}

std::string localOf(std::string_view name) {
    size_t colon = name.find(':');
    return std::string(colon == std::string_view::npos ? name : name.substr(colon + 1));
}

} // namespace

// Appends one document's body to another together with what the body refers to. Works on the
// target's tree and parts; the caller restores both when it throws.
class DocxMerge {
public:
    DocxMerge(DocxDocument& to, const DocxDocument& from) : to_(to), from_(from) {}

    void run() {
        refuseWhatCannotCome();
        loadOrMake(toRels_, to_.findPart(relsNameOf(kMainPart)), "Relationships", kPackageRelNs);
        loadOrMake(fromRels_, from_.findPart(relsNameOf(kMainPart)), "Relationships", kPackageRelNs);
        loadOrMake(toTypes_, to_.findPart("[Content_Types].xml"), "Types", kContentTypesNs);
        loadOrMake(fromTypes_, from_.findPart("[Content_Types].xml"), "Types", kContentTypesNs);
        takeNamespaces();

        std::vector<pugi::xml_node> copied = appendBody();
        for (pugi::xml_node n : copied) eachElement(n, [&](pugi::xml_node e) { mapRelations(e); });
        // Headers and footers that came along refer to styles and numbering as the body does.
        std::vector<std::pair<std::string, pugi::xml_document>> stories;
        for (const std::string& name : copiedStories_) {
            auto& [n, d] = stories.emplace_back(name, pugi::xml_document());
            if (!loadXml(d, to_.findPart(n))) from_.fail(export_messages::DocxPartNotXml(n));
        }
        std::vector<pugi::xml_node> roots = copied;
        for (auto& s : stories) roots.push_back(s.second.document_element());

        std::vector<pugi::xml_node> styles = takeStyles(roots);
        roots.insert(roots.end(), styles.begin(), styles.end());
        takeNumbering(roots);

        for (auto& [name, d] : stories) setPart(name, xmlBytes(d));
        if (!stylesPart_.empty()) setPart(stylesPart_, xmlBytes(styles_));
        setPart(relsNameOf(kMainPart), xmlBytes(toRels_));
        setPart("[Content_Types].xml", xmlBytes(toTypes_));
    }

private:
    DocxDocument& to_;
    const DocxDocument& from_;
    pugi::xml_document toRels_, fromRels_, toTypes_, fromTypes_;
    std::vector<std::string> relPrefixes_, relidPrefixes_;
    std::map<std::string, std::string> partNames_; // the appended package's part -> ours
    std::map<std::string, std::string> mainIds_;   // its main relation id -> ours
    std::vector<std::string> copiedStories_;       // headers and footers copied, by our name
    int nextId_ = 1;

    static void loadOrMake(pugi::xml_document& d, const std::string* bytes, const char* root,
                           const char* ns) {
        if (loadXml(d, bytes) && d.child(root)) return;
        d.reset();
        pugi::xml_node decl = d.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        decl.append_attribute("standalone") = "yes";
        d.append_child(root).append_attribute("xmlns") = ns;
    }

    void setPart(const std::string& name, std::string bytes) {
        if (std::string* p = to_.findPart(name))
            *p = std::move(bytes);
        else
            to_.parts_.emplace_back(name, std::move(bytes));
    }

    // Footnotes, endnotes and comments live in parts of their own that are numbered through the
    // whole document; they are not taken over.
    void refuseWhatCannotCome() {
        static const char* const kRefused[] = {"w:footnoteReference", "w:endnoteReference",
                                               "w:commentReference", "w:commentRangeStart",
                                               "w:commentRangeEnd"};
        pugi::xml_node found = from_.body().find_node([](pugi::xml_node n) {
            for (const char* r : kRefused)
                if (std::string_view(n.name()) == r) return true;
            return false;
        });
        if (found) from_.fail(export_messages::DocxNotesNotMerged());
    }

    // The appended root's namespace declarations that ours lacks; a prefix bound otherwise here
    // would change the meaning of the copied elements.
    void takeNamespaces() {
        pugi::xml_node toRoot = to_.xml_.child("w:document");
        pugi::xml_node fromRoot = from_.xml_.child("w:document");
        for (pugi::xml_attribute a : fromRoot.attributes()) {
            std::string name = a.name();
            if (name.rfind("xmlns:", 0) == 0) {
                if (std::string_view(a.value()) == kOfficeRelNs) relPrefixes_.push_back(name.substr(6));
                if (std::string_view(a.value()) == kVmlOfficeNs) relidPrefixes_.push_back(name.substr(6));
            }
            if (name.rfind("xmlns", 0) != 0) continue;
            if (pugi::xml_attribute mine = toRoot.attribute(a.name())) {
                if (std::string_view(mine.value()) != a.value())
                    from_.fail(export_messages::DocxNamespaceDiffers(name));
            } else {
                toRoot.append_attribute(a.name()) = a.value();
            }
        }
        // The ignorable namespaces of both.
        if (pugi::xml_attribute ign = fromRoot.attribute("mc:Ignorable")) {
            pugi::xml_attribute mine = toRoot.attribute("mc:Ignorable");
            if (!mine) mine = toRoot.append_attribute("mc:Ignorable");
            std::string list = mine.value();
            std::istringstream words(ign.value());
            for (std::string w; words >> w;) {
                std::istringstream have(list);
                bool known = false;
                for (std::string h; have >> h;) known = known || h == w;
                if (!known) list += (list.empty() ? "" : " ") + w;
            }
            mine.set_value(list.c_str());
        }
    }

    // The appended body after a section break; the copied nodes in order.
    std::vector<pugi::xml_node> appendBody() {
        pugi::xml_node b = to_.body();
        pugi::xml_node last = b.child("w:sectPr");
        // The section that ends here keeps this document's page layout.
        pugi::xml_node breakPara = last ? b.insert_child_before("w:p", last) : b.append_child("w:p");
        pugi::xml_node pPr = breakPara.append_child("w:pPr");
        if (last)
            pPr.append_copy(last);
        else
            pPr.append_child("w:sectPr");
        std::vector<pugi::xml_node> copied;
        pugi::xml_node otherSect;
        for (pugi::xml_node n : from_.body().children()) {
            if (std::string_view(n.name()) == "w:sectPr") {
                otherSect = n;
                continue;
            }
            copied.push_back(last ? b.insert_copy_before(n, last) : b.append_copy(n));
        }
        if (otherSect) {
            if (last) b.remove_child(last);
            copied.push_back(b.append_copy(otherSect));
        }
        return copied;
    }

    // Rewrites the element's references to relations of the appended main part into ours.
    void mapRelations(pugi::xml_node e) {
        for (pugi::xml_attribute a : e.attributes()) {
            std::string prefix = prefixOf(a.name());
            if (prefix.empty()) continue;
            bool rel = std::find(relPrefixes_.begin(), relPrefixes_.end(), prefix) != relPrefixes_.end();
            bool relid =
                localOf(a.name()) == "relid" &&
                std::find(relidPrefixes_.begin(), relidPrefixes_.end(), prefix) != relidPrefixes_.end();
            if (rel || relid) a.set_value(mainRelation(a.value()).c_str());
        }
    }

    std::string freshId() {
        while (true) {
            std::string id = "rIdM" + std::to_string(nextId_++);
            if (!toRels_.child("Relationships").find_child_by_attribute("Relationship", "Id", id.c_str()))
                return id;
        }
    }

    // Our relation for one of the appended main part's, made with its part on first use.
    std::string mainRelation(const std::string& id) {
        if (auto it = mainIds_.find(id); it != mainIds_.end()) return it->second;
        pugi::xml_node src =
            fromRels_.child("Relationships").find_child_by_attribute("Relationship", "Id", id.c_str());
        if (!src) from_.fail(export_messages::DocxReferenceUnrelated(id));
        std::string mine = freshId();
        pugi::xml_node r = toRels_.child("Relationships").append_copy(src);
        r.attribute("Id").set_value(mine.c_str());
        if (!sameTextAscii(src.attribute("TargetMode").value(), "External")) {
            std::string part = copyPart(resolveTarget(folderOf(kMainPart), src.attribute("Target").value()));
            r.attribute("Target").set_value(targetFrom(folderOf(kMainPart), part).c_str());
        }
        mainIds_[id] = mine;
        return mine;
    }

    std::string contentTypeOf(const pugi::xml_document& types, const std::string& part) const {
        pugi::xml_node root = types.child("Types");
        for (pugi::xml_node o : root.children("Override"))
            if (sameTextAscii(o.attribute("PartName").value(), "/" + part))
                return o.attribute("ContentType").value();
        size_t dot = part.rfind('.');
        std::string ext = dot == std::string::npos ? std::string() : part.substr(dot + 1);
        for (pugi::xml_node d : root.children("Default"))
            if (sameTextAscii(d.attribute("Extension").value(), ext))
                return d.attribute("ContentType").value();
        return {};
    }

    // Gives our copy of the part the content type that the appended package gives the original.
    void takeContentType(const std::string& fromName, const std::string& toName) {
        std::string type = contentTypeOf(fromTypes_, fromName);
        if (type.empty() || contentTypeOf(toTypes_, toName) == type) return;
        pugi::xml_node o = toTypes_.child("Types").append_child("Override");
        o.append_attribute("PartName") = ("/" + toName).c_str();
        o.append_attribute("ContentType") = type.c_str();
    }

    // Copies a part of the appended package, with the parts its own relations name, and returns
    // its name here: the same name where that is free, a numbered one otherwise; a picture that
    // is already here byte for byte is shared.
    std::string copyPart(const std::string& name) {
        if (auto it = partNames_.find(name); it != partNames_.end()) return it->second;
        const std::string* bytes = from_.findPart(name);
        if (name == kMainPart) from_.fail(export_messages::DocxRefersToItself());
        if (!bytes) from_.fail(export_messages::DocxReferredPartMissing(name));
        const std::string* rels = from_.findPart(relsNameOf(name));
        std::string mine = name;
        if (const std::string* here = to_.findPart(name)) {
            if (*here == *bytes && !rels && !to_.findPart(relsNameOf(name))) {
                partNames_[name] = name;
                return name;
            }
            size_t slash = name.rfind('/');
            size_t dot = name.rfind('.');
            if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = name.size();
            for (int n = 2;; ++n) {
                mine = name.substr(0, dot) + "_" + std::to_string(n) + name.substr(dot);
                if (!to_.findPart(mine) && !to_.findPart(relsNameOf(mine))) break;
            }
        }
        partNames_[name] = mine;
        to_.parts_.emplace_back(mine, *bytes);
        takeContentType(name, mine);
        std::string type = contentTypeOf(fromTypes_, name);
        if (type.find("header+xml") != std::string::npos || type.find("footer+xml") != std::string::npos)
            copiedStories_.push_back(mine);
        if (rels) {
            pugi::xml_document d;
            if (!loadXml(d, rels)) from_.fail(export_messages::DocxPartNotXml(relsNameOf(name)));
            for (pugi::xml_node r : d.child("Relationships").children("Relationship")) {
                if (sameTextAscii(r.attribute("TargetMode").value(), "External")) continue;
                std::string target = copyPart(resolveTarget(folderOf(name), r.attribute("Target").value()));
                r.attribute("Target").set_value(targetFrom(folderOf(mine), target).c_str());
            }
            setPart(relsNameOf(mine), xmlBytes(d));
        }
        return mine;
    }

    // The part that the main part's relation of that type names, in one package.
    static std::string partOfType(const pugi::xml_document& rels, const char* type) {
        for (pugi::xml_node r : rels.child("Relationships").children("Relationship"))
            if (std::string_view(r.attribute("Type").value()) == type)
                return resolveTarget(folderOf(kMainPart), r.attribute("Target").value());
        return {};
    }

    void addMainRelation(const char* type, const std::string& part) {
        pugi::xml_node r = toRels_.child("Relationships").append_child("Relationship");
        r.append_attribute("Id") = freshId().c_str();
        r.append_attribute("Type") = type;
        r.append_attribute("Target") = targetFrom(folderOf(kMainPart), part).c_str();
    }

    // The styles the copied content names that ours lacks, copied with the styles they are based
    // on, continue with or are linked to. Returns the copies (in styles_, written at the end).
    std::vector<pugi::xml_node> takeStyles(const std::vector<pugi::xml_node>& roots) {
        std::vector<std::string> wanted;
        for (pugi::xml_node root : roots)
            eachElement(root, [&](pugi::xml_node e) {
                std::string_view n = e.name();
                if (n == "w:pStyle" || n == "w:rStyle" || n == "w:tblStyle")
                    wanted.push_back(e.attribute("w:val").value());
            });
        std::vector<pugi::xml_node> copies;
        std::string fromPart = partOfType(fromRels_, kStylesRel);
        if (wanted.empty() || fromPart.empty() || !from_.findPart(fromPart)) return copies;
        std::string toPart = partOfType(toRels_, kStylesRel);
        if (toPart.empty() || !to_.findPart(toPart)) {
            addMainRelation(kStylesRel, copyPart(fromPart));
            return copies;
        }
        pugi::xml_document fromStyles;
        if (!loadXml(fromStyles, from_.findPart(fromPart)) || !loadXml(styles_, to_.findPart(toPart)))
            from_.fail(export_messages::DocxStylesNotXml());
        pugi::xml_node toRoot = styles_.child("w:styles");
        auto find = [](pugi::xml_node root, const std::string& id) {
            return root.find_child_by_attribute("w:style", "w:styleId", id.c_str());
        };
        while (!wanted.empty()) {
            std::string id = wanted.back();
            wanted.pop_back();
            if (find(toRoot, id)) continue;
            pugi::xml_node style = find(fromStyles.child("w:styles"), id);
            if (!style) continue;
            pugi::xml_node copy = toRoot.append_copy(style);
            copy.remove_attribute("w:default");
            copies.push_back(copy);
            for (const char* link : {"w:basedOn", "w:next", "w:link"})
                if (pugi::xml_node l = style.child(link)) wanted.push_back(l.attribute("w:val").value());
        }
        if (!copies.empty()) stylesPart_ = toPart;
        return copies;
    }
    pugi::xml_document styles_; // our styles with the copies, when there are any
    std::string stylesPart_;

    // The numbering of the appended document where the copied content uses it: the whole part
    // when ours has none, nothing when both are the same, else its lists appended to ours under
    // new numbers and the copied references renumbered.
    void takeNumbering(const std::vector<pugi::xml_node>& roots) {
        std::vector<pugi::xml_attribute> uses;
        for (pugi::xml_node root : roots)
            eachElement(root, [&](pugi::xml_node e) {
                if (std::string_view(e.name()) == "w:numId" &&
                    std::string_view(e.attribute("w:val").value()) != "0")
                    uses.push_back(e.attribute("w:val"));
            });
        std::string fromPart = partOfType(fromRels_, kNumberingRel);
        if (uses.empty() || fromPart.empty() || !from_.findPart(fromPart)) return;
        std::string toPart = partOfType(toRels_, kNumberingRel);
        if (toPart.empty() || !to_.findPart(toPart)) {
            addMainRelation(kNumberingRel, copyPart(fromPart));
            return;
        }
        if (*to_.findPart(toPart) == *from_.findPart(fromPart)) return;
        pugi::xml_document fromNum, toNum;
        if (!loadXml(fromNum, from_.findPart(fromPart)) || !loadXml(toNum, to_.findPart(toPart)))
            from_.fail(export_messages::DocxNumberingNotXml());
        pugi::xml_node fromRoot = fromNum.child("w:numbering"), toRoot = toNum.child("w:numbering");
        if (fromRoot.child("w:numPicBullet")) from_.fail(export_messages::DocxPictureBulletsNotMerged());
        // Lists count from 1 (0 is no list), abstract lists from 0.
        int absOffset = 0, numOffset = 0;
        for (pugi::xml_node a : toRoot.children("w:abstractNum"))
            absOffset = std::max(absOffset, a.attribute("w:abstractNumId").as_int() + 1);
        for (pugi::xml_node n : toRoot.children("w:num"))
            numOffset = std::max(numOffset, n.attribute("w:numId").as_int());
        pugi::xml_node firstNum = toRoot.child("w:num");
        pugi::xml_node cleanup = toRoot.child("w:numIdMacAtCleanup");
        for (pugi::xml_node a : fromRoot.children("w:abstractNum")) {
            pugi::xml_node before = firstNum ? firstNum : cleanup;
            pugi::xml_node c = before ? toRoot.insert_copy_before(a, before) : toRoot.append_copy(a);
            c.attribute("w:abstractNumId").set_value(c.attribute("w:abstractNumId").as_int() + absOffset);
        }
        for (pugi::xml_node n : fromRoot.children("w:num")) {
            pugi::xml_node c = cleanup ? toRoot.insert_copy_before(n, cleanup) : toRoot.append_copy(n);
            c.attribute("w:numId").set_value(c.attribute("w:numId").as_int() + numOffset);
            pugi::xml_attribute abs = c.child("w:abstractNumId").attribute("w:val");
            abs.set_value(abs.as_int() + absOffset);
        }
        setPart(toPart, xmlBytes(toNum));
        for (pugi::xml_attribute a : uses) a.set_value(a.as_int() + numOffset);
    }
};

void DocxDocument::appendDocument(const DocxDocument& other) {
    // A refused or damaged document leaves this one as it was.
    pugi::xml_document tree;
    tree.reset(xml_);
    std::vector<std::pair<std::string, std::string>> parts = parts_;
    try {
        DocxMerge(*this, other).run();
    } catch (...) {
        xml_.reset(tree);
        parts_ = std::move(parts);
        throw;
    }
}

} // namespace ruxa
