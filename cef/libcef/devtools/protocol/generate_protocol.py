#!/usr/bin/env python3
"""Writes the typed protocol layer of the engine from the protocol definition.

For each domain named on the command line: one struct per command (its parameters, with
kMethod and its Result), one struct per command result and per event, an enum class per
string enum and a struct per object type, with FromJson()/ToJson() between them and Json::Value.
Types of other domains that these reach are written too. Everything goes into one header
(the domains refer to each other's types) and one source per domain.

usage: generate_protocol.py OUTPUT_DIR DOMAIN...   (the definitions lie beside the script)
"""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFINITIONS = ("browser_protocol.json", "js_protocol.json")
ROOT_NAMESPACE = "cef_engine::protocol"
CPP_KEYWORDS = {
    "auto", "bool", "break", "case", "char", "class", "const", "continue", "default", "delete",
    "do", "double", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
    "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "operator",
    "private", "protected", "public", "register", "return", "short", "signed", "sizeof",
    "static", "struct", "switch", "template", "this", "throw", "true", "try", "typedef",
    "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "while",
}


def fail(message):
    sys.exit("generate_protocol.py: " + message)


def namespace_of(domain):
    return domain.lower()


def snake_case(name):
    name = re.sub(r"([A-Z]+)([A-Z][a-z])", r"\1_\2", name)
    name = re.sub(r"([a-z0-9])([A-Z])", r"\1_\2", name)
    name = re.sub(r"[^A-Za-z0-9]+", "_", name).lower().strip("_")
    return name + "_" if name in CPP_KEYWORDS else name


def camel_case(name):
    parts = re.split(r"[^A-Za-z0-9]+", name)
    return "".join(part[:1].upper() + part[1:] for part in parts if part)


def enumerator(value):
    return "k" + camel_case(value)


def enumerators(values):
    """The protocol's own value "unknown" is the enum's kUnknown."""
    return [value for value in values if enumerator(value) != "kUnknown"]


class Struct:
    """An object of the protocol: a type with properties, a command's parameters or result,
    or an event's parameters."""

    def __init__(self, domain, name, properties, method=None, result=None, command=False):
        self.domain = domain
        self.command = command
        self.name = name
        self.properties = properties
        self.method = method
        self.result = result
        self.nested_enums = []  # (enum name, values)
        self.boxed = set()  # property names held through a shared_ptr (cycles)

    @property
    def key(self):
        return self.domain + "." + self.name

    @property
    def qualified(self):
        return "::%s::%s::%s" % (ROOT_NAMESPACE, namespace_of(self.domain), self.name)


class Model:
    def __init__(self, wanted):
        self.domains = {}
        for file_name in DEFINITIONS:
            with open(os.path.join(HERE, file_name), encoding="utf-8") as source:
                for domain in json.load(source)["domains"]:
                    self.domains[domain["domain"]] = domain
        for domain in wanted:
            if domain not in self.domains:
                fail("no domain " + domain)
        self.types = {}
        for domain in self.domains.values():
            for type_ in domain.get("types", []):
                self.types[domain["domain"] + "." + type_["id"]] = type_
        self.structs = {}  # key -> Struct
        self.enums = {}  # key -> values
        self.aliases = {}  # key -> C++ type
        self.alias_refs = {}  # key -> keys of aliases it uses
        self.wanted = wanted
        for domain in wanted:
            self.add_domain(domain)

    def resolve(self, domain, ref):
        key = ref if "." in ref else domain + "." + ref
        if key not in self.types:
            fail("unknown type " + key)
        return key

    def add_type(self, key):
        if key in self.structs or key in self.enums or key in self.aliases:
            return
        domain, name = key.split(".")
        type_ = self.types[key]
        if type_["type"] == "string" and "enum" in type_:
            self.enums[key] = type_["enum"]
        elif type_["type"] == "object" and "properties" in type_:
            struct = Struct(domain, name, type_["properties"])
            self.structs[key] = struct
            self.add_properties(struct)
        else:
            self.aliases[key] = None
            self.alias_refs[key] = set()
            self.note_refs(domain, type_)
            self.aliases[key] = self.cpp_type(domain, type_, self.alias_refs[key])

    def add_properties(self, struct):
        for prop in struct.properties:
            self.note_refs(struct.domain, prop)
            if prop.get("type") == "string" and "enum" in prop:
                struct.nested_enums.append((camel_case(prop["name"]), prop["enum"]))

    def note_refs(self, domain, spec):
        if "$ref" in spec:
            self.add_type(self.resolve(domain, spec["$ref"]))
        if "items" in spec:
            self.note_refs(domain, spec["items"])

    def add_domain(self, domain):
        spec = self.domains[domain]
        for command in spec.get("commands", []):
            name = camel_case(command["name"])
            result = None
            if command.get("returns"):
                result = Struct(domain, name + "Result", command["returns"])
                self.add_struct(result)
            self.add_struct(Struct(domain, name, command.get("parameters", []),
                                   method=domain + "." + command["name"], result=result,
                                   command=True))
        for event in spec.get("events", []):
            self.add_struct(Struct(domain, camel_case(event["name"]) + "Event",
                                   event.get("parameters", []),
                                   method=domain + "." + event["name"]))

    def add_struct(self, struct):
        if struct.key in self.structs or struct.key in self.types:
            fail("two definitions of " + struct.key)
        self.structs[struct.key] = struct
        self.add_properties(struct)

    # The C++ type of a property or an alias; `used` collects the aliases it names.
    def cpp_type(self, domain, spec, used, owner=None):
        if "$ref" in spec:
            key = self.resolve(domain, spec["$ref"])
            ref_domain, name = key.split(".")
            if key in self.aliases:
                used.add(key)
            return "::%s::%s::%s" % (ROOT_NAMESPACE, namespace_of(ref_domain), name)
        kind = spec["type"]
        if kind == "string":
            if "enum" in spec and owner is not None:
                return owner.qualified + "::" + camel_case(spec["name"])
            return "std::string"
        if kind == "integer":
            return "int"
        if kind == "number":
            return "double"
        if kind == "boolean":
            return "bool"
        if kind in ("any", "object"):
            return "Json::Value"
        if kind == "array":
            items = spec["items"]
            item = "std::string" if "enum" in items and "$ref" not in items else \
                self.cpp_type(domain, items, used)
            return "std::vector<%s>" % item
        if kind == "binary":
            return "std::string"
        fail("unknown kind " + kind)

    def direct_struct_refs(self, struct):
        """The structs a struct holds by value (not through an array)."""
        refs = {}
        for prop in struct.properties:
            if "$ref" in prop:
                key = self.resolve(struct.domain, prop["$ref"])
                if key in self.structs:
                    refs[prop["name"]] = key
        return refs


def box_cycles(model):
    """Properties that close a cycle of structs held by value are held through a shared_ptr."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    components = {}
    counter = [0]

    def visit(key):
        index[key] = low[key] = counter[0]
        counter[0] += 1
        stack.append(key)
        on_stack.add(key)
        for target in model.direct_struct_refs(model.structs[key]).values():
            if target not in index:
                visit(target)
                low[key] = min(low[key], low[target])
            elif target in on_stack:
                low[key] = min(low[key], index[target])
        if low[key] == index[key]:
            component = set()
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.add(member)
                if member == key:
                    break
            for member in component:
                components[member] = component

    sys.setrecursionlimit(10000)
    for key in sorted(model.structs):
        if key not in index:
            visit(key)
    for key, struct in model.structs.items():
        for name, target in model.direct_struct_refs(struct).items():
            if target in components[key]:
                struct.boxed.add(name)


def struct_order(model):
    """Structs so that each comes after those it holds by value."""
    ordered = []
    done = set()

    def place(key):
        if key in done:
            return
        done.add(key)
        struct = model.structs[key]
        for name, target in sorted(model.direct_struct_refs(struct).items()):
            if name not in struct.boxed:
                place(target)
        ordered.append(struct)

    for key in sorted(model.structs):
        place(key)
    return ordered


def alias_order(model):
    ordered = []
    done = set()

    def place(key):
        if key in done:
            return
        done.add(key)
        for used in sorted(model.alias_refs[key]):
            place(used)
        ordered.append(key)

    for key in sorted(model.aliases):
        place(key)
    return ordered


def member_type(model, struct, prop):
    cpp = model.cpp_type(struct.domain, prop, set(), owner=struct)
    if prop["name"] in struct.boxed:
        return "std::shared_ptr<%s>" % cpp
    if prop.get("optional"):
        return "std::optional<%s>" % cpp
    return cpp


def check_unique(names, where):
    seen = set()
    for name in names:
        if name in seen:
            fail("two names %s in %s" % (name, where))
        seen.add(name)


def enum_definition(name, values, indent):
    names = ["kUnknown"] + [enumerator(value) for value in enumerators(values)]
    check_unique(names, name)
    return "%senum class %s { %s };\n" % (indent, name, ", ".join(names))


def by_domain(items, domain_of):
    result = {}
    for item in items:
        result.setdefault(domain_of(item), []).append(item)
    return result


def open_namespace(domain):
    return "namespace %s::%s {\n" % (ROOT_NAMESPACE, namespace_of(domain))


def open_functions_namespace(domain):
    """The domain's namespace, where the conversions of the values of every domain are seen."""
    return open_namespace(domain) + ("using ::%s::FromJson;\nusing ::%s::ToJson;\n"
                                     % (ROOT_NAMESPACE, ROOT_NAMESPACE))


def close_namespace(domain):
    return "}  // namespace %s::%s\n" % (ROOT_NAMESPACE, namespace_of(domain))


def all_enums(model):
    """(domain, C++ name as used in the domain's namespace, values) of every enum."""
    enums = []
    for key, values in sorted(model.enums.items()):
        domain, name = key.split(".")
        enums.append((domain, name, values))
    for struct in sorted(model.structs.values(), key=lambda s: s.key):
        for name, values in struct.nested_enums:
            enums.append((struct.domain, struct.name + "::" + name, values))
    return enums


def write_header(model, path):
    out = []
    out.append("// Written by generate_protocol.py from the protocol definition; do not edit.\n")
    out.append("#ifndef CEF_LIBCEF_DEVTOOLS_PROTOCOL_PROTOCOL_H_\n")
    out.append("#define CEF_LIBCEF_DEVTOOLS_PROTOCOL_PROTOCOL_H_\n\n")
    out.append("#include <json/value.h>\n\n#include <memory>\n#include <optional>\n"
               "#include <string>\n#include <vector>\n\n")
    out.append('#include "libcef/devtools/protocol_json.h"\n\n')

    structs = by_domain(model.structs.values(), lambda s: s.domain)
    for domain in sorted(structs):
        out.append(open_namespace(domain))
        for struct in sorted(structs[domain], key=lambda s: s.name):
            out.append("struct %s;\n" % struct.name)
        out.append(close_namespace(domain))
    out.append("\n")

    enums = by_domain(sorted(model.enums.items()), lambda item: item[0].split(".")[0])
    for domain in sorted(enums):
        out.append(open_namespace(domain))
        for key, values in enums[domain]:
            out.append(enum_definition(key.split(".")[1], values, ""))
        out.append(close_namespace(domain))
    out.append("\n")

    for key in alias_order(model):
        domain, name = key.split(".")
        out.append(open_namespace(domain))
        out.append("using %s = %s;\n" % (name, model.aliases[key]))
        out.append(close_namespace(domain))
    out.append("\n")

    for struct in struct_order(model):
        out.append(open_namespace(struct.domain))
        out.append("struct %s {\n" % struct.name)
        if struct.method:
            out.append('  static constexpr char kMethod[] = "%s";\n' % struct.method)
        if struct.result:
            out.append("  using Result = %s;\n" % struct.result.name)
        elif struct.command:
            out.append("  using Result = ::%s::Empty;\n" % ROOT_NAMESPACE)
        for name, values in struct.nested_enums:
            out.append(enum_definition(name, values, "  "))
        members = []
        for prop in struct.properties:
            member = snake_case(prop["name"])
            members.append(member)
            out.append("  %s %s%s;\n" % (member_type(model, struct, prop), member,
                                          default_value(model, struct, prop)))
        check_unique(members, struct.key)
        out.append("};\n")
        out.append(close_namespace(struct.domain))
    out.append("\n")

    declarations = by_domain(model.structs.values(), lambda s: s.domain)
    enum_lists = by_domain(all_enums(model), lambda item: item[0])
    for domain in sorted(set(declarations) | set(enum_lists)):
        out.append(open_functions_namespace(domain))
        for _, name, _ in enum_lists.get(domain, []):
            out.append("const char* ToString(%s value);\n" % name)
            out.append("void FromJson(const Json::Value& in, %s* out);\n" % name)
            out.append("Json::Value ToJson(%s value);\n" % name)
        for struct in sorted(declarations.get(domain, []), key=lambda s: s.name):
            out.append("void FromJson(const Json::Value& in, %s* out);\n" % struct.name)
            out.append("Json::Value ToJson(const %s& value);\n" % struct.name)
        out.append(close_namespace(domain))
    out.append("\n#endif  // CEF_LIBCEF_DEVTOOLS_PROTOCOL_PROTOCOL_H_\n")
    write_file(path, "".join(out))


def default_value(model, struct, prop):
    if prop.get("optional") or prop["name"] in struct.boxed:
        return ""
    return "{}"


def write_source(model, domains, path):
    out = []
    out.append("// Written by generate_protocol.py from the protocol definition; do not edit.\n")
    out.append('#include "libcef/devtools/protocol/protocol.h"\n\n')
    for domain in domains:
        write_domain_source(model, domain, out)
    text = "".join(out).replace('#include "libcef/devtools/protocol/protocol.h"\n',
                                '#include "libcef/devtools/protocol/protocol.h"\n\n'
                                '#include <cstring>\n', 1)
    write_file(path, text)


def write_domain_source(model, domain, out):
    out.append(open_namespace(domain))
    for enum_domain, name, values in all_enums(model):
        if enum_domain != domain:
            continue
        out.append("\nconst char* ToString(%s value) {\n  switch (value) {\n" % name)
        for value in enumerators(values):
            out.append('    case %s::%s:\n      return "%s";\n' % (name, enumerator(value), value))
        unknown = "unknown" if len(enumerators(values)) < len(values) else ""
        out.append('    case %s::kUnknown:\n      break;\n  }\n  return "%s";\n}\n'
                   % (name, unknown))
        out.append("\nvoid FromJson(const Json::Value& in, %s* out) {\n" % name)
        out.append("  *out = %s::kUnknown;\n  if (!in.isString())\n    return;\n" % name)
        out.append("  const char* text = in.asCString();\n")
        for value in enumerators(values):
            out.append('  if (std::strcmp(text, "%s") == 0)\n    *out = %s::%s;\n'
                       % (value, name, enumerator(value)))
        out.append("}\n")
        out.append("\nJson::Value ToJson(%s value) {\n  return ToString(value);\n}\n" % name)
    for struct in sorted(model.structs.values(), key=lambda s: s.name):
        if struct.domain != domain:
            continue
        out.append("\nvoid FromJson(const Json::Value& in, %s* out) {\n" % struct.name)
        if struct.properties:
            out.append("  if (!in.isObject())\n    return;\n")
        for prop in struct.properties:
            out.append('  FromJson(in["%s"], &out->%s);\n' % (prop["name"], snake_case(prop["name"])))
        out.append("}\n")
        out.append("\nJson::Value ToJson(const %s& value) {\n" % struct.name)
        if not struct.properties:
            out.append("  return Json::Value();\n}\n")
            continue
        out.append("  Json::Value out(Json::objectValue);\n")
        for prop in struct.properties:
            member = snake_case(prop["name"])
            if prop.get("optional") or prop["name"] in struct.boxed:
                out.append('  if (value.%s)\n    out["%s"] = ToJson(*value.%s);\n'
                           % (member, prop["name"], member))
            else:
                out.append('  out["%s"] = ToJson(value.%s);\n' % (prop["name"], member))
        out.append("  return out;\n}\n")
    out.append(close_namespace(domain))


def write_file(path, text):
    with open(path, "w", encoding="utf-8") as target:
        target.write(text)


def main():
    if len(sys.argv) < 3:
        fail(__doc__)
    output = sys.argv[1]
    domains = sys.argv[2:]
    model = Model(domains)
    box_cycles(model)
    os.makedirs(output, exist_ok=True)
    write_header(model, os.path.join(output, "protocol.h"))
    referenced = sorted(({struct.domain for struct in model.structs.values()} |
                         {key.split(".")[0] for key in model.enums}) - set(domains))
    for domain in domains:
        write_source(model, [domain], os.path.join(output, "protocol_%s.cc" % namespace_of(domain)))
    # The types of the domains that are only referenced, in one source of their own.
    write_source(model, referenced, os.path.join(output, "protocol_referenced.cc"))


if __name__ == "__main__":
    main()
