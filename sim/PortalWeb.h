#pragma once
// The simulated orbnest cloud portal: sign-up (/signin with action=sign-up), sign-in
// (/account/?signin) and bind (/account/?add) form posts, with accounts and bindings
// kept in the SimWorld and an "orbnest" session cookie handed out on sign-up and sign-in.
//
// Answers are short key=value texts: "result=success" or "result=<code>", where the codes
// are SIGNUPERR001 (e-mail not valid), 002 (password too short), 003 (the passwords
// differ), 004 (password too long or with blanks), 005 (terms not accepted), 006 (e-mail
// already registered); SIGNINERR001 (no such account), 002 (wrong password); BINDERR001
// (not signed in), 002 (no recorder number), 003 (the recorder belongs to another account).

#include "SimWorld.h"
#include "WebExchange.h"

class PortalWeb {
public:
    explicit PortalWeb(SimWorld& world) : m_world(world) {}
    WebReply Handle(const WebRequest& request);

private:
    SimWorld& m_world;
};
