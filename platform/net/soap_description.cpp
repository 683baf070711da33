/*
 * Turns a WSDL text into a SoapDescription by following its references by name.
 * parseSoapDescription goes from the service's port to its binding, from there to the port type,
 * to the input and output messages and at last to the schema elements that list the parameters.
 * Names are compared by their local part. Unreadable XML, a wrong root, no SOAP 1.1 port or a
 * missing binding fail the whole read; a gap further down only leaves the operation concerned
 * incomplete. The XML tree lives only during the parse, so results are copied into strings.
 */
#include "platform/net/soap_description.h"

#include "platform/net/soap_xml.h"

namespace qb::net {

using detail::childNamed;
using detail::localName;
using detail::namespaceOf;

// Exact, case-sensitive match; of several operations with one name the first wins. The pointer
// goes into operations and is valid only while that vector is left unchanged.
const SoapOperation* SoapDescription::find(std::string_view operation) const {
    for (const SoapOperation& op : operations)
        if (op.name == operation) return &op;
    return nullptr;
}

namespace {

constexpr std::string_view kWsdlSoap11 = "http://schemas.xmlsoap.org/wsdl/soap/";

// The child element with this local name whose attribute `name` is `value`.
pugi::xml_node childWithName(const pugi::xml_node& parent, std::string_view element, std::string_view value) {
    // pugixml lets a null parent be walked like an empty one, so lookups can be chained without
    // tests. A missing attribute reads as "", so an empty value would match an element that has no
    // name.
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c) == element && c.attribute("name").value() == value)
            return c;
    return {};
}

// The common exit for a failed read: BadDescription with the reason in brackets and an empty
// description.
ParsedDescription soapDescriptionUnreadable(std::string why) {
    ParsedDescription r;
    r.outcome = Outcome::failure(NetError::BadDescription, "서비스 설명을 읽을 수 없습니다 (" + why + ")");
    return r;
}

// The schema nodes of the description, searched in document order. They are handles into the
// parsed document and must not outlive it.
struct Schemas {
    std::vector<pugi::xml_node> list;

    // Looks only at a schema's direct children, that is at global declarations; the first schema
    // that has a match wins.
    pugi::xml_node find(std::string_view kind, std::string_view name) const {
        for (const pugi::xml_node& s : list)
            if (pugi::xml_node n = childWithName(s, kind, name)) return n;
        return {};
    }
};

// The element that the first part of message `messageName` names.
std::string partElement(const pugi::xml_node& definitions, std::string_view messageName) {
    // Each step passes a null node on, so a missing message, part or attribute ends as "".
    const pugi::xml_node message = childWithName(definitions, "message", messageName);
    const pugi::xml_node part = childNamed(message, "part");
    return std::string(localName(part.attribute("element").value()));
}

// The parameters: the sequence (or all) of the wrapper element's type.
bool readParameters(const Schemas& schemas, std::string_view elementName, std::vector<SoapParameter>& out) {
    const pugi::xml_node element = schemas.find("element", elementName);
    // False means that the element or its type was not found. A type with neither a sequence nor
    // an all still returns true with no parameters, as for an operation that takes none.
    if (!element) return false;
    pugi::xml_node type = childNamed(element, "complexType");
    // The type may stand inside the element or be a global one that the element names; the inline
    // form is tried first.
    if (!type) {
        const std::string_view typeName = localName(element.attribute("type").value());
        type = schemas.find("complexType", typeName);
        if (!type) return false;
    }
    pugi::xml_node group = childNamed(type, "sequence");
    if (!group) group = childNamed(type, "all");
    for (pugi::xml_node e = group.first_child(); e; e = e.next_sibling()) {
        // Skips comments and any other particle of the group; only element entries become
        // parameters.
        if (e.type() != pugi::node_element || localName(e) != "element") continue;
        SoapParameter p;
        // An entry can point to a global element by ref instead of having a name; the parameter
        // then takes the local name of that element.
        p.name = e.attribute("name") ? e.attribute("name").value()
                                     : std::string(localName(e.attribute("ref").value()));
        p.type = std::string(localName(e.attribute("type").value()));
        out.push_back(std::move(p));
    }
    return true;
}

} // namespace

ParsedDescription parseSoapDescription(std::string_view xml, std::string_view service,
                                       std::string_view port, std::string_view contentType) {
    pugi::xml_document doc;
    if (std::string why; !detail::loadXml(doc, xml, why, contentType))
        return soapDescriptionUnreadable(why);
    const pugi::xml_node definitions = doc.document_element();
    if (localName(definitions) != "definitions") return soapDescriptionUnreadable("WSDL이 아닙니다");

    ParsedDescription r;
    SoapDescription& d = r.description;
    d.targetNamespace = definitions.attribute("targetNamespace").value();

    // The port: its address gives the endpoint, its binding the actions.
    std::string bindingName;
    // Ends at the first usable port, because a filled bindingName stops the outer loop. A service
    // without a SOAP 1.1 port does not stop the search; the next one is tried.
    for (pugi::xml_node s = definitions.first_child(); s && bindingName.empty(); s = s.next_sibling()) {
        if (localName(s) != "service" || (!service.empty() && s.attribute("name").value() != service))
            continue;
        for (pugi::xml_node p = s.first_child(); p; p = p.next_sibling()) {
            if (localName(p) != "port" || (!port.empty() && p.attribute("name").value() != port)) continue;
            const pugi::xml_node address = childNamed(p, "address");
            // Ports for SOAP 1.2 or plain HTTP also have a child called address; only its
            // namespace tells them apart. A .NET service often lists both SOAP versions side by
            // side, and the 1.2 port is passed over here.
            if (!address || namespaceOf(address) != kWsdlSoap11) continue;
            d.endpoint = address.attribute("location").value();
            bindingName = localName(p.attribute("binding").value());
            break;
        }
    }
    if (bindingName.empty()) return soapDescriptionUnreadable("SOAP 1.1 포트가 없습니다");
    const pugi::xml_node binding = childWithName(definitions, "binding", bindingName);
    if (!binding) return soapDescriptionUnreadable("바인딩 " + bindingName + "이 없습니다");
    // If the port type is missing this is a null node: operations are still listed from the
    // binding, but with parametersKnown false, and callSoap refuses those.
    const pugi::xml_node portType =
        childWithName(definitions, "portType", localName(binding.attribute("type").value()));

    // Collected before the operations are read, since a wrapper element may be declared in any of
    // the schemas.
    Schemas schemas;
    const pugi::xml_node types = childNamed(definitions, "types");
    for (pugi::xml_node s = types.first_child(); s; s = s.next_sibling())
        if (localName(s) == "schema") schemas.list.push_back(s);

    for (pugi::xml_node b = binding.first_child(); b; b = b.next_sibling()) {
        if (localName(b) != "operation") continue;
        SoapOperation op;
        op.name = b.attribute("name").value();
        if (op.name.empty()) continue;
        // The binding's operation holds a SOAP element with the same local name, and that inner
        // one carries the action.
        const pugi::xml_node soapOp = childNamed(b, "operation");
        if (soapOp && namespaceOf(soapOp) == kWsdlSoap11)
            op.soapAction = soapOp.attribute("soapAction").value();
        // Covers an action that is absent as well as one given empty. The parts are joined without
        // a separator: "urn:demo/" and "Add" give "urn:demo/Add".
        if (op.soapAction.empty()) op.soapAction = d.targetNamespace + op.name;
        // The binding and the port type describe the same operation under one name; only the port
        // type's entry refers to the messages.
        const pugi::xml_node abstract = childWithName(portType, "operation", op.name);
        const std::string input =
            partElement(definitions, localName(childNamed(abstract, "input").attribute("message").value()));
        op.responseElement =
            partElement(definitions, localName(childNamed(abstract, "output").attribute("message").value()));
        // The test for an empty input comes first because a lookup with an empty name could match
        // an element without one.
        op.parametersKnown = !input.empty() && readParameters(schemas, input, op.parameters);
        d.operations.push_back(std::move(op));
    }
    return r;
}

} // namespace qb::net
