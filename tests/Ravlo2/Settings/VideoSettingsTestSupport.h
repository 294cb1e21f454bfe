#pragma once
// Helpers of the video, encoder-parameter and file-format settings tests:
// class registration as the one-time registration does it, and an
// independent reader for the XML text of an object.

#include "Ravlo2/PropertySystem/CPSDOM.h"
#include "Ravlo2/PropertySystem/PSXmlText.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

// Builds the maps of the video, encoder-parameter and format classes, so
// that documents and the codec lists can create them by name.
void RegisterVideoSettingsClasses();

// The object's XML text parsed by pugixml; fails the test when it does not parse.
inline pugi::xml_document ParseSaved(CPSDOM* object)
{
    pugi::xml_document doc;
    const std::string text = SaveToXmlString(object);
    EXPECT_TRUE(doc.load_string(text.c_str())) << text;
    return doc;
}

// The names of an element's attributes, or of its child elements, in document order.
std::string AttributeNames(const pugi::xml_node& node);
std::string ChildNames(const pugi::xml_node& node);
