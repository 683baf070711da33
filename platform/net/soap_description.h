#pragma once
// Reading a SOAP service's description (WSDL 1.1, document/literal in the
// wrapped style that .NET web services publish): the endpoint, the target
// namespace, and per operation its SOAP action and its parameters' names
// and types in order. Only the SOAP 1.1 binding is looked at.

#include "platform/net/outcome.h"

#include <string>
#include <string_view>
#include <vector>

namespace qb::net {

struct SoapParameter {
    std::string name;
    std::string type; // the schema type's local name ("string", "int", "TaxInvoice"); "" when inline
};

struct SoapOperation {
    std::string name;
    std::string soapAction;                // as the binding gives it, else namespace + name
    std::string responseElement;           // the reply's element ("…Response"); "" when not known
    std::vector<SoapParameter> parameters; // in order
    bool parametersKnown = false;          // false: the input element was not found in the schema
};

struct SoapDescription {
    std::string targetNamespace;
    std::string endpoint; // the SOAP 1.1 port's address
    std::vector<SoapOperation> operations;

    const SoapOperation* find(std::string_view operation) const;
};

struct [[nodiscard]] ParsedDescription {
    Outcome outcome; // NetError::BadDescription when it cannot be read
    SoapDescription description;
};

// `service` and `port` pick one when the description offers several; empty
// takes the first SOAP 1.1 port found. `contentType` is the HTTP reply's, for
// a description whose XML names no encoding.
ParsedDescription parseSoapDescription(std::string_view xml, std::string_view service = {},
                                       std::string_view port = {}, std::string_view contentType = {});

} // namespace qb::net
