#include "Audio/AudioBehaviour.h"
