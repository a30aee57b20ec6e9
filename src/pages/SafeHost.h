#pragma once
// The strict check a host from a device must pass before the wizard sends anything to it
// or writes it into a web address: a host name or a dotted IPv4 address, nothing else.

#include <QString>

// Letters, digits and "-" in dot-separated labels of 1..63 characters, no label starting
// or ending with "-", 253 characters at most; an all-numeric host must be a dotted IPv4
// address (four parts of 0..255).
bool IsSafeHost(const QString& host);
