// Identifiers of the resource script.
#pragma once
