/* The FreeType modules the web edition's module links: what draws Liberation Sans, a TrueType font, hinted. */
/* The desktop's FreeType has them all; the TrueType driver, its tables (sfnt), the glyph names (psnames), the  */
/* auto-hinter (for any glyph without instructions) and the anti-aliasing rasteriser are all that font needs,   */
/* so its glyphs come out the same, and the module drops the other formats' drivers and renderers.              */
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
