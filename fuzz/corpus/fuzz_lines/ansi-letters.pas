  änderung := ÄNDERUNG;
šŠ ÿŸ ßµ÷
	 
