// SPDX-License-Identifier: LGPL-2.1-or-later
// The interactive mode: a prompt with line editing, history and completion.
#pragma once

#include <Velmora/converter.h>

namespace VelmoraConvert
{

class Answerer;
class Output;

/// Reads queries at a prompt until the end of input, answering each at once.
int runPrompt(const Velmora::Converter &converter, const Answerer &answerer, Output &output);

} // namespace VelmoraConvert
