#pragma once
// The strict check a host from a device must pass before the wizard sends anything to it
// or writes it into a web address: a host name or a dotted IPv4 address, nothing else.

#include <QString>

// Letters, digits and "-" in dot-separated labels of 1..63 characters, no label starting
// or ending with "-", 253 characters at most. A host whose last label is a number (all
// digits, "0x" and hexadecimal digits, "0b" and binary digits) must be a dotted IPv4
// address: four decimal parts of 0..255 without leading zeros, so that every parser
// reads the same address.
bool IsSafeHost(const QString& host);
