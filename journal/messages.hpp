#pragma once
// The one thing the journals need of the screen: a message with an OK button, no icon and the
// program's name in the title.

#include <string>

namespace ravelin::journal {

class Messages {
  public:
    virtual ~Messages() = default;
    // Windows-1252, lines separated by CR.
    virtual void meldung(const std::string& text) = 0;
};

}  // namespace ravelin::journal
